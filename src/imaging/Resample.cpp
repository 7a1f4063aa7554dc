#include "Resample.h"

#include "PixelBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

double Radius(TResampleFilter filter)
{
    return filter == TResampleFilter::Bicubic ? 2.0 : 3.0;
}

double CatmullRom(double x)
{
    x = std::abs(x);
    if (x < 1.0)
        return (1.5 * x - 2.5) * x * x + 1.0;
    if (x < 2.0)
        return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
    return 0.0;
}

double Sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    const double angle = std::numbers::pi * x;
    return std::sin(angle) / angle;
}

double Lanczos3(double x)
{
    return std::abs(x) < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
}

double Kernel(TResampleFilter filter, double x)
{
    return filter == TResampleFilter::Bicubic ? CatmullRom(x) : Lanczos3(x);
}

// For each target index along one direction, the run of source indices it is made of and their
// weights. Every run has the same length; indices past an edge count as the edge pixel.
struct TFilterTaps {
    int taps;
    std::vector<int> first;
    std::vector<float> weights; // taps per target index

    const float *Weights(int index) const { return weights.data() + size_t(index) * size_t(taps); }
};

TFilterTaps FilterTaps(int sourceSize, int targetSize, TResampleFilter filter)
{
    const double scale = double(targetSize) / sourceSize;
    const double stretch = std::min(1.0, scale);
    const double support = Radius(filter) / stretch;
    TFilterTaps result;
    result.taps = std::min(sourceSize, int(std::ceil(2.0 * support)) + 1);
    result.first.resize(size_t(targetSize));
    result.weights.assign(size_t(targetSize) * size_t(result.taps), 0.0f);
    std::vector<double> weights(size_t(result.taps));
    for (int index = 0; index < targetSize; ++index) {
        const double centre = (index + 0.5) / scale - 0.5;
        const int low = int(std::ceil(centre - support));
        const int high = int(std::floor(centre + support));
        const int first = std::clamp(low, 0, sourceSize - result.taps);
        std::fill(weights.begin(), weights.end(), 0.0);
        double sum = 0.0;
        for (int source = low; source <= high; ++source) {
            const double weight = Kernel(filter, (source - centre) * stretch);
            weights[size_t(std::clamp(source, 0, sourceSize - 1) - first)] += weight;
            sum += weight;
        }
        result.first[size_t(index)] = first;
        float *out = result.weights.data() + size_t(index) * size_t(result.taps);
        for (int tap = 0; tap < result.taps; ++tap)
            out[tap] = float(weights[size_t(tap)] / sum);
    }
    return result;
}

// Columns of one pass through the vertical filter handled at once, so that the sums stay in the
// first-level cache while the source rows stream past.
constexpr int ColumnChunk = 2048;

// sums[i] = sum over taps of weight * rows[tap][i], for count channel bytes. Four taps at a time,
// so that the sums are read and written a quarter as often.
__attribute__((target_clones("avx2", "default")))
void FilterColumns(const uint8_t *const *rows, const float *weights, int taps, int count, float *sums)
{
    for (int start = 0; start < count; start += ColumnChunk) {
        const int length = std::min(ColumnChunk, count - start);
        float *sum = sums + start;
        std::fill(sum, sum + length, 0.0f);
        int tap = 0;
        for (; tap + 4 <= taps; tap += 4) {
            const float w0 = weights[tap], w1 = weights[tap + 1], w2 = weights[tap + 2], w3 = weights[tap + 3];
            const uint8_t *r0 = rows[tap] + start, *r1 = rows[tap + 1] + start;
            const uint8_t *r2 = rows[tap + 2] + start, *r3 = rows[tap + 3] + start;
            for (int i = 0; i < length; ++i)
                sum[i] += (w0 * float(r0[i]) + w1 * float(r1[i])) + (w2 * float(r2[i]) + w3 * float(r3[i]));
        }
        for (; tap < taps; ++tap) {
            const float weight = weights[tap];
            const uint8_t *row = rows[tap] + start;
            for (int i = 0; i < length; ++i)
                sum[i] += weight * float(row[i]);
        }
    }
}

// The four channels of a pixel as one vector.
typedef float TChannels __attribute__((vector_size(16)));

inline TChannels LoadChannels(const float *from)
{
    TChannels channels;
    std::memcpy(&channels, from, sizeof channels);
    return channels;
}

inline uint8_t ToByte(float value)
{
    const int rounded = int(value + 0.5f);
    return uint8_t(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

// One target row from the vertically filtered channel sums of a source row. Four running totals,
// so that each addition need not wait for the one before.
__attribute__((target_clones("avx2", "default")))
void FilterRow(const float *sums, const TFilterTaps &columns, uint8_t *out, int width)
{
    for (int x = 0; x < width; ++x) {
        const float *weights = columns.Weights(x);
        const float *pixel = sums + size_t(columns.first[size_t(x)]) * 4;
        TChannels totals[4] = {};
        int tap = 0;
        for (; tap + 4 <= columns.taps; tap += 4)
            for (int lane = 0; lane < 4; ++lane)
                totals[lane] += weights[tap + lane] * LoadChannels(pixel + (tap + lane) * 4);
        for (; tap < columns.taps; ++tap)
            totals[0] += weights[tap] * LoadChannels(pixel + tap * 4);
        const TChannels total = (totals[0] + totals[1]) + (totals[2] + totals[3]);
        for (int channel = 0; channel < 4; ++channel)
            out[x * 4 + channel] = ToByte(total[channel]);
    }
}

} // namespace

void Resample(const QImage &source, QSize size, TResampleFilter filter, QImage &target)
{
    if (source.isNull()) {
        target = QImage();
        return;
    }
    const int width = std::max(1, size.width());
    const int height = std::max(1, size.height());
    PrepareTarget(target, width, height, source.format());
    const TConstPixelRows from = PixelRows(source);
    const TPixelRows to = PixelRows(target);
    if (from.width == width && from.height == height) {
        CopyPixels(from, 0, 0, to);
        return;
    }
    const TFilterTaps columns = FilterTaps(from.width, width, filter);
    const TFilterTaps rows = FilterTaps(from.height, height, filter);
    const int channels = from.width * 4;
    // Vertical first: its loop runs over whole rows of bytes, which vectorises best.
    ForEachRowBand(height, qint64(from.width) * rows.taps, [&](int firstRow, int endRow) {
        std::vector<float> sums(static_cast<size_t>(channels));
        std::vector<const uint8_t *> sourceRows(static_cast<size_t>(rows.taps));
        for (int y = firstRow; y < endRow; ++y) {
            for (int tap = 0; tap < rows.taps; ++tap)
                sourceRows[size_t(tap)] =
                    reinterpret_cast<const uint8_t *>(from.Row(rows.first[size_t(y)] + tap));
            FilterColumns(sourceRows.data(), rows.Weights(y), rows.taps, channels, sums.data());
            FilterRow(sums.data(), columns, reinterpret_cast<uint8_t *>(to.Row(y)), width);
        }
    });
}
