// glimmora-bench strip-list FOLDER: lists the folder into the thumbnail strip five times and
// prints each listing's time; no thumbnail is made (the event loop never runs).
// glimmora-bench strip-thumbnails FOLDER: lists the folder into a strip 1200 x 160 pixels
// large and runs the event loop until every thumbnail is made; prints when the visible ones and
// all of them were there and the longest stall of the user-interface thread meanwhile. The
// shared thumbnail cache is $XDG_CACHE_HOME/thumbnails: empty it for a cold run.
#include "BenchSupport.h"
#include "BenchVerb.h"

#include "PictureFormats.h"
#include "ThumbStrip.h"
#include "ThumbView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

struct TStripBench {
    TBenchApplication app;
    TThumbnailCache cache{PictureFileThumbnails()};
    TBrowserHooks hooks;
    QWidget window;
    TThumbStrip strip{cache, hooks, IsKnownPictureFile, &window};

    TStripBench() { strip.ThumbView()->resize(1200, 160); }
};

QString FolderArgument(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        throw std::runtime_error("needs FOLDER");
    return QString::fromStdString(args[0]) + "/";
}

int StripList(const std::vector<std::string> &args)
{
    const QString folder = FolderArgument(args);
    TStripBench bench;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = ThreadMilliseconds();
        bench.strip.ListFolder(folder);
        std::printf("listing %d: %d pictures in %.1f ms (%.1f ms of CPU)\n", run + 1, bench.strip.ThumbView()->Count(),
                    static_cast<double>(timer.nsecsElapsed()) / 1e6, ThreadMilliseconds() - cpuStart);
        bench.strip.ListFolder(QString());
    }
    return 0;
}

bool AllMade(const TThumbView &view, int first, int last)
{
    for (int position = first; position <= last; ++position)
        if (!view.HasThumbnail(position))
            return false;
    return true;
}

int StripThumbnails(const std::vector<std::string> &args)
{
    const QString folder = FolderArgument(args);
    TStripBench bench;
    bench.window.show();
    QApplication::processEvents(); // the window's first painting is not the strip's
    const TThumbView &view = *bench.strip.ThumbView();

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestStall = 0;
    double lastCpu = 0;
    double longestWork = 0; // CPU time between two ticks: the stall that is the strip's own doing
    qint64 visibleAt = -1;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
        const double cpu = ThreadMilliseconds();
        longestWork = std::max(longestWork, cpu - lastCpu);
        lastCpu = cpu;
        int visible = 0;
        while (visible < view.Count() && view.EntryRect(visible).left() < view.viewport()->width())
            ++visible;
        if (visibleAt < 0 && AllMade(view, 0, visible - 1))
            visibleAt = now;
        if (AllMade(view, 0, view.Count() - 1))
            QApplication::quit();
    });

    clock.start();
    bench.strip.ListFolder(folder);
    const qint64 listed = clock.nsecsElapsed();
    lastTick = listed;
    lastCpu = ThreadMilliseconds();
    ticker.start();
    QApplication::exec();
    const qint64 done = clock.nsecsElapsed();
    std::printf("%d pictures: listed in %.1f ms, visible thumbnails in %.1f ms, all in %.1f ms, "
                "longest stall of the user-interface thread %.1f ms (%.1f ms of its CPU time)\n",
                view.Count(), listed / 1e6, visibleAt / 1e6, done / 1e6, longestStall / 1e6, longestWork);
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(stripList, "strip-list", "FOLDER", StripList);
GLIMMORA_BENCH_VERB(stripThumbnails, "strip-thumbnails", "FOLDER", StripThumbnails);
