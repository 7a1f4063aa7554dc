/*
 * Keeps picture ratings in the catalogue table, one record per key. Setting, moving and looking up
 * a rating all go through LocatePicture, which leaves the table's cursor on the matching record.
 * Delete, Edit and FieldByName then act on that record.
 */
#include "RatingStore.h"

#include "PathFunctions.h"
#include "TextFunctions.h"

namespace {

bool LocatePicture(TEasyTable &images, const TPictureKey &key)
{
    return images.Locate("FileName;FileSize;FileDate", {key.FileName, std::int64_t{key.FileSize}, key.FileDate});
}

} // namespace

TPictureKey PictureKey(std::string_view path, const TFileInfo &info)
{
    return {LowerAscii(ExtractFileName(path)), info.Size, info.Date};
}

void SetPictureRating(TEasyTable &images, IRatedPictureList &ratedPictures, const std::string &path, int rating)
{
    const std::optional<TSearchRec> entry = FindFileEntry(path);
    if (!entry)
        return;
    const TPictureKey key = PictureKey(path, FileInfoOf(*entry));
    const bool found = LocatePicture(images, key);
    // The list is told to remove the picture even when no record was found.
    if (rating <= 0) {
        if (found)
            images.Delete();
        ratedPictures.RemoveRatedPicture(path);
        return;
    }
    if (found) {
        images.Edit();
    } else {
        images.Append();
        images.FieldByName("FileName").SetAsString(key.FileName);
        images.FieldByName("FileSize").SetAsInteger(key.FileSize);
        images.FieldByName("FileDate").SetAsDateTime(key.FileDate);
    }
    images.FieldByName("Rating").SetAsInteger(rating);
    images.Post();
    ratedPictures.AddRatedPicture(path, rating);
}

void MovePictureRating(TEasyTable &images, const std::string &path, const TFileInfo &before)
{
    const std::optional<TSearchRec> entry = FindFileEntry(path);
    if (!entry || !images.Active())
        return;
    const TPictureKey from = PictureKey(path, before);
    const TPictureKey to = PictureKey(path, FileInfoOf(*entry));
    if (from == to || !LocatePicture(images, from))
        return;
    // A record that already holds the new key is deleted. The old one is then located again,
    // because deleting moves the cursor.
    if (LocatePicture(images, to)) {
        images.Delete();
        LocatePicture(images, from);
    }
    images.Edit();
    images.FieldByName("FileSize").SetAsInteger(to.FileSize);
    images.FieldByName("FileDate").SetAsDateTime(to.FileDate);
    images.Post();
}

std::optional<int> FindPictureRating(TEasyTable &images, const TPictureKey &key)
{
    if (!images.Active() || !LocatePicture(images, key))
        return std::nullopt;
    return images.FieldByName("Rating").AsInteger();
}

TRatingReader::TRatingReader(TEasyTable &images)
    : FImages(images)
{
    // The transaction starts only on an open table. Otherwise each Find returns none through
    // FindPictureRating.
    if (images.Active())
        FReading.emplace(images.Database());
}
