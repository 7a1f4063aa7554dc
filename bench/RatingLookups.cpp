// rating-lookups DB N: fills the catalogue DB up to N pictures if it holds fewer, then times
// 10,000 FindPictureRating calls spread over the whole table.

#include "BenchVerb.h"
#include "SyntheticCatalogue.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int Lookups = 10000;

int RatingLookups(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        throw std::invalid_argument("rating-lookups DB N");
    const std::int64_t count = std::stoll(args[1]);
    TEasyDatabase database;
    TEasyTable images(database, "Images");
    OpenSyntheticCatalogue(database, images, args[0], count);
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
