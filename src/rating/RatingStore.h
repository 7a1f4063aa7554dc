#pragma once

// The user's ratings of pictures (1 to 5) in the catalogue table "Images", one record per
// picture key; a picture without a rating has no record.

#include "EasyTable.h"
#include "FileList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the catalogue knows a picture: its file name without folder (A to Z lower-cased), the low
// 32 bits of its size and its last-write time as local date-time at 2-second resolution. No
// folder is part of it, so a rating follows a moved picture.
struct TPictureKey {
    std::string FileName;
    std::int32_t FileSize = 0;
    TDateTime FileDate = 0;
    friend bool operator==(const TPictureKey &, const TPictureKey &) = default;
};

TPictureKey PictureKey(std::string_view path, const TFileInfo &info);

// The list of rated pictures (the rating frame), told of every change the store makes.
class IRatedPictureList {
public:
    virtual ~IRatedPictureList() = default;
    virtual void AddRatedPicture(const std::string &path, int rating) = 0;
    virtual void RemoveRatedPicture(const std::string &path) = 0;
};

// A rating of 1 or more is stored for the picture at the path; 0 or less removes its record.
// A path with no file behind it changes nothing. Engine errors pass on to the caller, and then
// the list is not told.
void SetPictureRating(TEasyTable &images, IRatedPictureList &ratedPictures, const std::string &path, int rating);
// The file at the path was written over; before is the size and time it had. Its record, if it
// has one, takes the key the file has now, so that the picture keeps its rating. A record that
// already held the new key gives way to it.
void MovePictureRating(TEasyTable &images, const std::string &path, const TFileInfo &before);
// The stored rating of the picture with that key; none when it has no record, or when the
// catalogue is not open.
std::optional<int> FindPictureRating(TEasyTable &images, const TPictureKey &key);

// Looks up the ratings of many pictures, as FindPictureRating does, inside one read transaction
// that lasts as long as the reader.
class TRatingReader {
public:
    explicit TRatingReader(TEasyTable &images);
    std::optional<int> Find(const TPictureKey &key) { return FindPictureRating(FImages, key); }

private:
    TEasyTable &FImages;
    std::optional<TReadTransaction> FReading; // none while the catalogue is not open
};
