// glimmora-bench strip-list FOLDER: lists the folder into the thumbnail strip five times and
// prints each listing's time; no thumbnail is made (the event loop never runs).
// glimmora-bench strip-thumbnails FOLDER: lists the folder into a strip 1200 x 160 pixels
// large and runs the event loop until every thumbnail is made; prints when the visible ones and
// all of them were there and the longest stall of the user-interface thread meanwhile, split into
// the thread's own CPU time and its wait for a core (what is left of a stall is time the thread
// was neither running nor ready: a timer fired late, a lock, or the machine's core taken away by
// its host), with the event that took most CPU time. The shared thumbnail cache is
// $XDG_CACHE_HOME/thumbnails: empty it for a cold run.
#include "BenchSupport.h"
#include "BenchVerb.h"

#include "PictureFormats.h"
#include "ThumbStrip.h"
#include "ThumbView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMetaEnum>
#include <QTimer>

#include <cstdio>

namespace {

struct TStripBench {
    TBenchApplication app;
    TThumbnailCache cache{PictureFileThumbnails()};
    TBrowserHooks hooks;
    QWidget window;
    // Text of the window's own, as the program's main window has in its menus and bars: the first
    // text drawn in a process loads the font database, which is the window's start and not the strip's.
    QLabel caption{QStringLiteral("Pictures"), &window};
    TThumbStrip strip{cache, hooks, IsKnownPictureFile, &window};

    TStripBench()
    {
        strip.ThumbView()->resize(1200, 160);
        caption.setGeometry(0, 160, 1200, 24);
        window.resize(1200, 184);
    }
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

// Watches every event the user-interface thread delivers, to name the one that took most of its
// CPU time: an event lasts until the next one starts or the ticker sees the thread again.
class TEventWitness : public QObject {
public:
    explicit TEventWitness(const QElapsedTimer &clock) : FClock(clock) {}
    ~TEventWitness() override { qApp->removeEventFilter(this); }

    void Start() { qApp->installEventFilter(this); }

    // Ends the event under way when the ticker runs.
    void Tick() { Close(); }
    // The event that took most CPU time: how much, in how long, its type and its receiver.
    QString Costliest() const
    {
        return QStringLiteral("%1 ms of CPU time in %2 ms, %3")
            .arg(FCostliestCpu, 0, 'f', 1)
            .arg(static_cast<double>(FCostliestWall) / 1e6, 0, 'f', 1)
            .arg(FCostliestName);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Close();
        FStart = FClock.nsecsElapsed();
        FStartCpu = ThreadMilliseconds();
        FType = event->type();
        FClassName = watched->metaObject()->className();
        FObjectName = watched->objectName(); // the receiver may be gone when its event ends
        return false;
    }

private:
    const QElapsedTimer &FClock;
    qint64 FStart = -1;
    double FStartCpu = 0;
    QEvent::Type FType = QEvent::None;
    const char *FClassName = "";
    QString FObjectName;
    qint64 FCostliestWall = 0;
    double FCostliestCpu = 0;
    QString FCostliestName;

    void Close()
    {
        const double cpu = ThreadMilliseconds() - FStartCpu;
        if (FStart >= 0 && cpu > FCostliestCpu) {
            FCostliestWall = FClock.nsecsElapsed() - FStart;
            FCostliestCpu = cpu;
            FCostliestName = QStringLiteral("%1 to %2 \"%3\"")
                               .arg(QLatin1String(QMetaEnum::fromType<QEvent::Type>().valueToKey(FType)),
                                    QLatin1String(FClassName), FObjectName);
        }
        FStart = -1;
    }
};

bool AllMade(const TThumbView &view, int first, int last)
{
    for (int position = first; position <= last; ++position)
        if (!view.HasThumbnail(position))
            return false;
    return true;
}

// The longest time between two ticks of the user-interface thread, split into its own CPU time
// and the time it waited for a core held by another thread or process.
struct TStall {
    qint64 nanoseconds = 0;
    double cpu = 0;
    double waiting = 0;
};

int StripThumbnails(const std::vector<std::string> &args)
{
    const QString folder = FolderArgument(args);
    TStripBench bench;
    QElapsedTimer windowClock;
    windowClock.start();
    bench.window.show();
    QApplication::processEvents(); // the window's first painting is not the strip's
    const double windowShown = static_cast<double>(windowClock.nsecsElapsed()) / 1e6;
    const TThumbView &view = *bench.strip.ThumbView();

    QElapsedTimer clock;
    const TThreadWaitClock waitClock;
    qint64 lastTick = 0;
    double lastCpu = 0;
    double lastWait = 0;
    TStall longest;
    double longestWork = 0; // CPU time between two ticks: the stall that is the strip's own doing
    qint64 visibleAt = -1;
    TEventWitness witness(clock);
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        witness.Tick();
        const qint64 now = clock.nsecsElapsed();
        const double cpu = ThreadMilliseconds();
        const double waiting = waitClock.Milliseconds();
        if (now - lastTick > longest.nanoseconds)
            longest = {now - lastTick, cpu - lastCpu, waiting - lastWait};
        longestWork = std::max(longestWork, cpu - lastCpu);
        lastTick = now;
        lastCpu = cpu;
        lastWait = waiting;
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
    lastWait = waitClock.Milliseconds();
    witness.Start();
    ticker.start();
    QApplication::exec();
    const qint64 done = clock.nsecsElapsed();
    std::printf("%d pictures: listed in %.1f ms, visible thumbnails in %.1f ms, all in %.1f ms, "
                "longest stall of the user-interface thread %.1f ms (%.1f ms of its CPU time, %.1f ms waiting for a core); "
                "at most %.1f ms of its CPU time between two ticks; costliest event %s; "
                "the window with its fonts was first painted in %.1f ms before\n",
                view.Count(), listed / 1e6, visibleAt / 1e6, done / 1e6, longest.nanoseconds / 1e6, longest.cpu,
                longest.waiting, longestWork, qPrintable(witness.Costliest()), windowShown);
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(stripList, "strip-list", "FOLDER", StripList);
GLIMMORA_BENCH_VERB(stripThumbnails, "strip-thumbnails", "FOLDER", StripThumbnails);
