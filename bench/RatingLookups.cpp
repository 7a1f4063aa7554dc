// rating-lookups DB N: fills the catalogue DB up to N pictures if it holds fewer, then times
// 10,000 FindPictureRating calls spread over the whole table.

#include "BenchVerb.h"
#include "CatalogueSetUp.h"
#include "EasyTable.h"
#include "PathFunctions.h"
#include "RatingStore.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int Lookups = 10000;

// Picture number i of the synthetic catalogue: its own name, a size and a 2-second time.
TPictureKey SyntheticKey(std::int64_t i)
{
    return {"img_" + std::to_string(i) + ".jpg", static_cast<std::int32_t>(i * 7919 % 40000000), 43000 + i * 2.0 / 86400};
}

void Fill(TEasyDatabase &database, TEasyTable &images, std::int64_t count)
{
    TTransaction transaction(database);
    for (std::int64_t i = images.RecordCount(); i < count; ++i) {
        const TPictureKey key = SyntheticKey(i);
        images.Append();
        images.FieldByName("FileName").SetAsString(key.FileName);
        images.FieldByName("FileSize").SetAsInteger(key.FileSize);
        images.FieldByName("FileDate").SetAsDateTime(key.FileDate);
        images.FieldByName("Rating").SetAsInteger(static_cast<int>(i % 5) + 1);
        images.Post();
    }
    transaction.Commit();
}

int RatingLookups(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        throw std::invalid_argument("rating-lookups DB N");
    const std::int64_t count = std::stoll(args[1]);
    TEasyDatabase database;
    database.SetFileName(args[0]);
    SetUpCatalogue(database, GetExecutableFolder() + "Database.XML");
    TEasyTable images(database, "Images");
    images.Open();
    if (images.RecordCount() < count)
        Fill(database, images, count);
    FindPictureRating(images, SyntheticKey(0)); // builds the look-up index once

    int found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t k = 0; k < Lookups; ++k)
        found += FindPictureRating(images, SyntheticKey(k * 104729 % count)).has_value();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;

    std::printf("rating-lookups: %d look-ups against %lld records in %.1f ms (%.2f us each), %d found\n", Lookups,
                static_cast<long long>(images.RecordCount()), elapsed.count(), elapsed.count() * 1000 / Lookups, found);
    return found == Lookups ? 0 : 1;
}

} // namespace

GLIMMORA_BENCH_VERB(ratingLookups, "rating-lookups", "DB N", RatingLookups);
