// glimmora-bench viewload IN [WIDTHxHEIGHT]: the time from LoadPicture to the first fitted frame
// painted in an image view frame of that size (1400x800 by default), and to the full picture in
// the view. Prints "first_ms=… full_ms=…" for each of seven loads of the file.
#include "BenchSupport.h"
#include "BenchVerb.h"

#include "ImageView.h"
#include "ImageViewFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>

namespace {

int ViewLoad(const std::vector<std::string> &args)
{
    if (args.empty())
        throw EPictureError("viewload needs IN [WIDTHxHEIGHT]");
    const TBenchApplication application;

    TImageViewFrame frame;
    frame.resize(args.size() < 2 ? QSize(1400, 800) : SizeArgument(args[1]));
    frame.show();
    QCoreApplication::processEvents();
    const QString path = QString::fromStdString(args[0]);
    for (int run = 0; run < 7; ++run) {
        QEventLoop untilLoaded;
        QObject::connect(&frame, &TImageViewFrame::PictureLoaded, &untilLoaded, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        frame.LoadPicture(path);
        frame.ImageView()->viewport()->repaint();
        const double first = clock.nsecsElapsed() / 1e6;
        if (frame.ImageView()->IsPreview())
            untilLoaded.exec();
        const double full = clock.nsecsElapsed() / 1e6;
        std::printf("first_ms=%.1f full_ms=%.1f zoom=%.2f\n", first, full, frame.ImageView()->Zoom());
    }
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(viewload, "viewload", "IN [WIDTHxHEIGHT]", ViewLoad);
