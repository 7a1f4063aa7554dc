// glimmora-bench adjust IN OUT KIND ARGS... and glimmora-bench resample IN OUT W H: load a
// picture, run one processor operation on it, save the result, and print the time of the
// operation alone on standard error. The operation runs once to warm up (first_ms, which pays
// for fresh buffers), then several times more on the same buffers, as the adjust preview does
// (op_ms, the fastest of them, the least disturbed by other processes; median_ms beside it).
#include "BenchVerb.h"

#include "PixelBands.h"
#include "ProcessorColour.h"
#include "ProcessorGeometry.h"
#include "Resample.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int TimedRuns = 7;

QImage Load(const std::string &path)
{
    QImageReader reader(QString::fromStdString(path));
    // QImageReader's allocation limit is in megabytes, so a picture whose decoded buffer would
    // exceed 1024 MB fails here with the reader's error instead of being loaded.
    reader.setAllocationLimit(1024);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw std::runtime_error("cannot read " + path + ": " + reader.errorString().toStdString());
    // Every operation is timed on the picture as InProcessingFormat returns it, not in the file's
    // own format.
    return InProcessingFormat(picture);
}

void Save(const QImage &picture, const std::string &path)
{
    QImageWriter writer(QString::fromStdString(path));
    if (!writer.write(picture))
        throw std::runtime_error("cannot write " + path + ": " + writer.errorString().toStdString());
}

// Returns args[index] as an int only if the whole text is a number: "12" gives 12, while "12px"
// stops after two of four characters and is rejected. Out-of-range and non-numeric text make
// std::stoi throw std::out_of_range or std::invalid_argument, both std::logic_error, and end in
// the same "not a whole number" error.
int Number(const std::vector<std::string> &args, size_t index, const std::string &usage)
{
    if (index >= args.size())
        throw std::invalid_argument("missing argument: " + usage);
    try {
        size_t used = 0;
        const int value = std::stoi(args[index], &used);
        if (used == args[index].size())
            return value;
    } catch (const std::logic_error &) {
    }
    throw std::invalid_argument("not a whole number: " + args[index]);
}

// An operation on source: prepare (untimed) then run (timed); result is what is saved.
struct TOperation {
    std::function<void()> prepare;
    std::function<void()> run;
};

double Milliseconds(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the operation TimedRuns + 1 times, each after its untimed prepare. Run 0 is set aside as
// first_ms. The remaining seven are sorted, so times.front() is the fastest and times[3] the
// median.
void Measure(const TOperation &operation)
{
    std::vector<double> times;
    for (int run = 0; run <= TimedRuns; ++run) {
        operation.prepare();
        times.push_back(Milliseconds(operation.run));
    }
    const double first = times.front();
    times.erase(times.begin());
    std::sort(times.begin(), times.end());
    std::fprintf(stderr, "op_ms=%.2f median_ms=%.2f first_ms=%.2f\n", times.front(), times[times.size() / 2], first);
}

// An operation that changes result in place, starting each time from a fresh copy of source.
TOperation InPlace(const QImage &source, QImage &result, std::function<void(QImage &)> change)
{
    // The single allocation happens here, outside the timing. prepare then copies source's bytes
    // over result before every run, so each run starts from the same pixels in the same buffer.
    // Both images are captured by reference and must outlive the returned operation.
    result = source.copy();
    return {[&source, &result] {
                std::memcpy(result.bits(), source.constBits(), size_t(source.sizeInBytes()));
            },
            [&result, change] { change(result); }};
}

TOperation IntoTarget(const QImage &source, QImage &result,
                      std::function<void(const QImage &, QImage &)> make)
{
    // Nothing is reset between runs: from the second run on, make finds in result the previous
    // run's output and its buffers. Only the first run starts from an empty image.
    return {[] {}, [&source, &result, make] { make(source, result); }};
}

TOperation AdjustOperation(const std::vector<std::string> &args, const QImage &source, QImage &result)
{
    // RunAdjust has already checked that args holds at least IN, OUT and KIND.
    const std::string &kind = args[2];
    // Numeric parameters start after KIND. In "adjust in.png out.png hsl 10 20 30", number(0)
    // reads args[3] and gives 10.
    const auto number = [&](size_t index) { return Number(args, 3 + index, "adjust IN OUT " + kind + " ..."); };
    if (kind == "copy")
        return IntoTarget(source, result, [](const QImage &from, QImage &to) {
            PrepareTarget(to, from.width(), from.height(), from.format());
            std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
        });
    if (kind == "brightness")
        return InPlace(source, result, [v = number(0)](QImage &p) { AdjustBrightness(p, v); });
    if (kind == "contrast")
        return InPlace(source, result, [v = number(0)](QImage &p) { AdjustContrast(p, v); });
    if (kind == "hsl")
        return InPlace(source, result, [h = number(0), s = number(1), l = number(2)](QImage &p) {
            AdjustHSL(p, h, s, l);
        });
    if (kind == "fliph")
        return InPlace(source, result, [](QImage &p) { FlipHorizontal(p); });
    if (kind == "flipv")
        return InPlace(source, result, [](QImage &p) { FlipVertical(p); });
    if (kind == "crop") {
        // QRect built from two corner points includes both of them, so "crop 0 0 99 49" keeps 100
        // x 50 pixels.
        const QRect kept(QPoint(number(0), number(1)), QPoint(number(2), number(3)));
        return IntoTarget(source, result, [kept](const QImage &from, QImage &to) { CropPicture(from, kept, to); });
    }
    if (kind == "rotate")
        return IntoTarget(source, result, [angle = number(0)](const QImage &from, QImage &to) {
            RotatePicture(from, angle, to);
        });
    if (kind == "resize") {
        const int width = number(0), height = number(1);
        // A zero keeps that side of the source without scaling the other one. "resize 800 0" on a
        // 6000 x 4000 source gives 800 x 4000.
        const QSize size(width != 0 ? width : source.width(), height != 0 ? height : source.height());
        return IntoTarget(source, result, [size](const QImage &from, QImage &to) {
            Resample(from, size, TResampleFilter::Bicubic, to);
        });
    }
    throw std::invalid_argument("unknown adjustment: " + kind +
                                " (copy, brightness, contrast, hsl, crop, rotate, fliph, flipv, resize)");
}

int RunAdjust(const std::vector<std::string> &args)
{
    if (args.size() < 3)
        throw std::invalid_argument("usage: adjust IN OUT KIND ARGS...");
    const QImage source = Load(args[0]);
    QImage result;
    // source and result live until after Save, as the operation's references to them require.
    Measure(AdjustOperation(args, source, result));
    Save(result, args[1]);
    return 0;
}

int RunResample(const std::vector<std::string> &args)
{
    const std::string usage = "resample IN OUT W H";
    // Both sizes are read and checked before the picture is loaded, so a bad size fails without
    // decoding IN.
    const QSize size(Number(args, 2, usage), Number(args, 3, usage));
    if (size.width() < 1 || size.height() < 1)
        throw std::invalid_argument("resample needs a width and height of at least 1");
    const QImage source = Load(args[0]);
    QImage result;
    Measure(IntoTarget(source, result, [size](const QImage &from, QImage &to) {
        Resample(from, size, TResampleFilter::Lanczos3, to);
    }));
    Save(result, args[1]);
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(adjust, "adjust", "IN OUT copy|brightness V|contrast V|hsl H S L|crop L T R B|rotate ANGLE|fliph|flipv|resize W H",
                    RunAdjust);
GLIMMORA_BENCH_VERB(resample, "resample", "IN OUT W H (Lanczos 3)", RunResample);
