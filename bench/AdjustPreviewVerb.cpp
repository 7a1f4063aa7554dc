// glimmora-bench preview KIND [WIDTH HEIGHT]: the adjust frame's preview path on a photo-like
// picture (6000 x 4000 unless given), from the preview timer firing to the view repainted, in a
// window of 1200 x 800 on the offscreen platform. KIND is
//   brightness  brightness alone changes, nothing cached;
//   contrast    contrast changes while brightness +50 is held in the cache.
// Beside it, the processor's own time for the same operation on the same picture, in place on a
// warm buffer (as the adjust benchmark measures it). Each figure is the fastest of seven runs,
// after one to warm up; prints preview_ms, op_ms and their ratio on standard error.
#include "BenchSupport.h"
#include "BenchVerb.h"

#include "AdjustImageFrame.h"
#include "ImageView.h"
#include "ProcessorColour.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

constexpr int TimedRuns = 7;

// Smooth ramps and ripples, so that no operation finds it flat.
QImage PhotoLike(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 255 / width + (y & 31)) & 255, y * 255 / height, ((x ^ y) & 63) + 96);
    }
    return picture;
}

double Fastest(int runs, const std::function<void(int)> &prepare, const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i <= runs; ++i) {
        prepare(i);
        QElapsedTimer timer;
        timer.start();
        run();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (i > 0)
            best = std::min(best, ms);
    }
    return best;
}

int Preview(const std::vector<std::string> &args)
{
    if (args.empty() || (args[0] != "brightness" && args[0] != "contrast"))
        throw std::invalid_argument("usage: preview brightness|contrast [WIDTH HEIGHT]");
    const bool contrast = args[0] == "contrast";
    const int width = args.size() >= 3 ? std::stoi(args[1]) : 6000;
    const int height = args.size() >= 3 ? std::stoi(args[2]) : 4000;
    const TBenchApplication application;

    QWidget window;
    auto *view = new TImageView(&window);
    auto *frame = new TAdjustImageFrame(&window);
    auto *row = new QHBoxLayout(&window);
    row->addWidget(view, 1);
    row->addWidget(frame);
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();
    frame->BindView(view);
    frame->SetFitMode(true);
    const QImage picture = PhotoLike(width, height);
    view->SetPicture(picture);
    frame->NewPicture(TPictureParams{});
    QApplication::processEvents();

    auto *brightnessBox = frame->findChild<QSpinBox *>(QStringLiteral("edBrightness"));
    auto *contrastBox = frame->findChild<QSpinBox *>(QStringLiteral("edContrast"));
    if (contrast) {
        brightnessBox->setValue(50);
        frame->TimerTimer();
    }
    QSpinBox *edited = contrast ? contrastBox : brightnessBox;
    const auto valueOf = [](int run) { return 10 + run * 3; };

    const double previewMs = Fastest(
        TimedRuns, [&](int run) { edited->setValue(valueOf(run)); },
        [&] {
            frame->TimerTimer();
            view->viewport()->repaint();
        });
    if (frame->Preview().Cached() != (contrast ? TAdjustKinds{TAdjustKind::Brightness} : TAdjustKinds{}))
        throw std::logic_error("the preview did not keep the cache expected");

    // The processor alone: the same operation in place on a warm copy of what the preview starts
    // from (the cache).
    const QImage start = frame->Preview().Cache();
    QImage work = start.copy();
    const double opMs = Fastest(
        TimedRuns, [&](int) { std::memcpy(work.bits(), start.constBits(), std::size_t(start.sizeInBytes())); },
        [&] {
            if (contrast)
                AdjustContrast(work, 20);
            else
                AdjustBrightness(work, 20);
        });
    std::fprintf(stderr, "preview_ms=%.2f op_ms=%.2f ratio=%.2f\n", previewMs, opMs, previewMs / opMs);
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(preview, "preview", "brightness|contrast [WIDTH HEIGHT]", Preview);
