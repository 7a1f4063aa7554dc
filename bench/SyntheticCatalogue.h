#pragma once

// A large catalogue for the rating benchmarks: picture number i has its own name, a size and a
// 2-second time; the file is filled once and reused by later runs.

#include "CatalogueSetUp.h"
#include "EasyTable.h"
#include "PathFunctions.h"
#include "RatingStore.h"

#include <cstdint>
#include <string>

inline TPictureKey SyntheticKey(std::int64_t i)
{
    return {"img_" + std::to_string(i) + ".jpg", static_cast<std::int32_t>(i * 7919 % 40000000), 43000 + i * 2.0 / 86400};
}

// Appends the records of the keys from..to-1, picture i rated (i mod 5) + 1, in one transaction.
template <typename TKeyOf>
void AppendRatings(TEasyDatabase &database, TEasyTable &images, std::int64_t from, std::int64_t to, TKeyOf keyOf)
{
    TTransaction transaction(database);
    for (std::int64_t i = from; i < to; ++i) {
        const TPictureKey key = keyOf(i);
        images.Append();
        images.FieldByName("FileName").SetAsString(key.FileName);
        images.FieldByName("FileSize").SetAsInteger(key.FileSize);
        images.FieldByName("FileDate").SetAsDateTime(key.FileDate);
        images.FieldByName("Rating").SetAsInteger(static_cast<int>(i % 5) + 1);
        images.Post();
    }
    transaction.Commit();
}

// Opens the catalogue file, set up from the schema beside the executable, and fills it up to
// count synthetic pictures if it holds fewer.
inline void OpenSyntheticCatalogue(TEasyDatabase &database, TEasyTable &images, const std::string &fileName,
                                   std::int64_t count)
{
    database.SetFileName(fileName);
    SetUpCatalogue(database, GetExecutableFolder() + "Database.XML");
    images.Open();
    if (images.RecordCount() < count)
        AppendRatings(database, images, images.RecordCount(), count, SyntheticKey);
}
