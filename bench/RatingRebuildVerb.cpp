// glimmora-bench rating-rebuild DB N: a catalogue of N synthetic pictures (filled once, as
// rating-lookups does) that also holds the 10,000 pictures of a folder, each rated 1 to 5. The
// folder is listed into a thumbnail strip and its file list (names, sizes and times only: no
// file is read), and the rating frame's RebuildRatingList is timed for each tab. Beside it, the
// same 10,000 look-ups alone: in one read transaction, and one by one as separate statements.
#include "BenchSupport.h"
#include "BenchVerb.h"
#include "SyntheticCatalogue.h"

#include "ImageRatingFrame.h"
#include "ThumbView.h"

#include <QTabBar>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int FolderPictures = 10000;

TSearchRec FolderEntry(std::int64_t i)
{
    return {"folder_" + std::to_string(i) + ".jpg", 100000 + i * 37, 1600000000 + i * 60};
}

TPictureKey FolderKey(std::int64_t i)
{
    const TSearchRec entry = FolderEntry(i);
    return PictureKey(entry.Name, FileInfoOf(entry));
}

// Wall-clock and this thread's processor time of one run of the work, in milliseconds.
struct TTimes {
    double wall;
    double cpu;
};

template <typename TWork>
TTimes Time(TWork work)
{
    const double cpu = ThreadMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    return {wall.count(), ThreadMilliseconds() - cpu};
}

int RatingRebuild(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        throw std::invalid_argument("rating-rebuild DB N");
    const TBenchApplication application;

    TEasyDatabase database;
    TEasyTable images(database, "Images");
    OpenSyntheticCatalogue(database, images, args[0], std::stoll(args[1]));
    if (!FindPictureRating(images, FolderKey(FolderPictures - 1)))
        AppendRatings(database, images, 0, FolderPictures, FolderKey);

    TThumbnailCache cache(PictureFileThumbnails());
    TThumbView strip(cache);
    TFileList fileList;
    for (int i = 0; i < FolderPictures; ++i) {
        const TSearchRec entry = FolderEntry(i);
        const QString file = QString::fromStdString(entry.Name);
        strip.AppendEntry(QStringLiteral("/bench/folder/") + file, QString::number(i), file);
        fileList.AddFile(entry);
    }
    TImageRatingFrame frame(cache);
    frame.BindRatingFrame(strip, fileList, &images);
    frame.RebuildRatingList(); // the look-up is prepared once

    std::printf("rating-rebuild: %d pictures against %lld records\n", FolderPictures,
                static_cast<long long>(images.RecordCount()));
    int listed = 0;
    for (int tab = 0; tab < 5; ++tab) {
        frame.pgRating()->setCurrentIndex(tab);
        const TTimes rebuild = Time([&] { frame.RebuildRatingList(); });
        listed += frame.View()->Count();
        std::printf("  tab \"%d\": RebuildRatingList %.1f ms (processor %.1f ms), %d listed\n", frame.SelectedRating(),
                    rebuild.wall, rebuild.cpu, frame.View()->Count());
    }

    int found = 0;
    const TTimes batch = Time([&] {
        TRatingReader reader(images);
        for (int i = 0; i < FolderPictures; ++i)
            found += reader.Find(FolderKey(i)).has_value();
    });
    const TTimes single = Time([&] {
        for (int i = 0; i < FolderPictures; ++i)
            found += FindPictureRating(images, FolderKey(i)).has_value();
    });
    std::printf("  look-ups alone: one read transaction %.1f ms (processor %.1f ms); one statement each %.1f ms "
                "(processor %.1f ms)\n",
                batch.wall, batch.cpu, single.wall, single.cpu);
    return listed == FolderPictures && found == 2 * FolderPictures ? 0 : 1;
}

} // namespace

GLIMMORA_BENCH_VERB(ratingRebuild, "rating-rebuild", "DB N", RatingRebuild);
