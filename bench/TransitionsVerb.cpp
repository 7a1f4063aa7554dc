// glimmora-bench transitions FROM TO [WIDTHxHEIGHT]: frames per second of each transition effect
// between the two pictures shown fitted in an image view of that size (1920x1080 by default).
// The view holds the full pictures; the transitions work on renditions of what it shows. For each
// effect it prints draw_fps (frames drawn back to back, progress 0 to 1) and shown_fps (frames
// painted on the screen while the effect plays for 800 ms), after the time one rendition takes.
#include "BenchSupport.h"
#include "BenchVerb.h"

#include "ImageView.h"
#include "PictureError.h"
#include "PictureIO.h"
#include "TransitionView.h"

#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>

namespace {

constexpr int DurationMs = 800;
constexpr int DrawnFrames = 60;

// Counts the frames painted on a widget.
class TPaintCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        Count += event->type() == QEvent::Paint;
        return false;
    }
};

double DrawFps(TTransitionEffect effect, const QImage &from, const QImage &to)
{
    QImage target;
    DrawTransition(effect, 0, from, to, target); // the buffer is made once, as while playing
    QElapsedTimer clock;
    clock.start();
    for (int frame = 0; frame < DrawnFrames; ++frame)
        DrawTransition(effect, double(frame) / (DrawnFrames - 1), from, to, target, 7);
    return DrawnFrames / (clock.nsecsElapsed() / 1e9);
}

double ShownFps(TTransitionEffect effect, TImageView &view, TTransitionView &cover, const QImage &from)
{
    TPaintCounter painted;
    cover.installEventFilter(&painted);
    QEventLoop untilFinished;
    QObject::connect(&cover, &TTransitionView::Finished, &untilFinished, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    cover.Run(from, effect, DurationMs);
    untilFinished.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    cover.removeEventFilter(&painted);
    view.viewport()->repaint();
    return painted.Count / seconds;
}

int Transitions(const std::vector<std::string> &args)
{
    if (args.size() < 2)
        throw EPictureError("transitions needs FROM TO [WIDTHxHEIGHT]");
    const TBenchApplication application;

    const QImage first = LoadPicture(QString::fromStdString(args[0])).picture;
    const QImage second = LoadPicture(QString::fromStdString(args[1])).picture;
    TImageView view;
    view.setWindowFlag(Qt::FramelessWindowHint);
    view.resize(args.size() < 3 ? QSize(1920, 1080) : SizeArgument(args[2]));
    view.SetAutoFit(true);
    view.show();
    QCoreApplication::processEvents();
    TTransitionView cover(view.viewport());

    view.SetPicture(first);
    QElapsedTimer clock;
    clock.start();
    const QImage from = cover.Capture();
    std::printf("pictures %dx%d and %dx%d, renditions %dx%d, one rendition %.1f ms\n", first.width(),
                first.height(), second.width(), second.height(), from.width(), from.height(),
                clock.nsecsElapsed() / 1e6);
    view.SetPicture(second);
    const QImage to = cover.Capture();

    for (TTransitionEffect effect : TransitionEffects()) {
        const double drawn = DrawFps(effect, from, to);
        view.SetPicture(first);
        const QImage shown = cover.Capture();
        view.SetPicture(second);
        const double played = ShownFps(effect, view, cover, shown);
        std::printf("effect=%s draw_fps=%.1f shown_fps=%.1f\n", TransitionEffectName(effect), drawn, played);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(transitions, "transitions", "FROM TO [WIDTHxHEIGHT]", Transitions);
