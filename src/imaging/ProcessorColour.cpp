#include "ProcessorColour.h"

#include "PixelBands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t AlphaMask = 0xFF000000u;

inline int Red(uint32_t pixel) { return int((pixel >> 16) & 0xFF); }
inline int Green(uint32_t pixel) { return int((pixel >> 8) & 0xFF); }
inline int Blue(uint32_t pixel) { return int(pixel & 0xFF); }
inline int Clamp255(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

inline uint32_t WithColour(uint32_t pixel, int red, int green, int blue)
{
    return (pixel & AlphaMask) | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

// Adds the bytes of add to those of pixel, each stopping at 255, with plain 32-bit operations
// (so the loop vectorises as it stands): the low seven bits of each byte are added apart, and
// the carries out of the top bits are turned into all-ones bytes.
inline uint32_t AddSaturated(uint32_t pixel, uint32_t add)
{
    constexpr uint32_t Low7 = 0x7F7F7F7Fu, High = 0x80808080u;
    const uint32_t low = (pixel & Low7) + (add & Low7);
    const uint32_t carries = ((pixel & add) | ((pixel | add) & low)) & High;
    const uint32_t sum = low ^ ((pixel ^ add) & High);
    return sum | ((carries >> 7) * 0xFFu);
}

// The row kernels read width pixels of in (a row or part of one) and write the same pixels of
// out; in and out are either the same (in place) or do not overlap. Each pixel is read before it
// is written.
__attribute__((target_clones("avx2", "default")))
void BrightenRow(const uint32_t *in, uint32_t *out, int width, int value)
{
    const uint32_t step = uint32_t(std::abs(value));
    const uint32_t add = step << 16 | step << 8 | step; // nothing for alpha
    if (value >= 0) {
        for (int x = 0; x < width; ++x)
            out[x] = AddSaturated(in[x], add);
    } else { // taking away is adding to the complement
        for (int x = 0; x < width; ++x)
            out[x] = ~AddSaturated(~in[x], add);
    }
}

// m + (c - m) * k / 65536 with the division truncating toward zero, as C++ integer division does.
inline int Spread(int component, int mean, int factor)
{
    return Clamp255(mean + (component - mean) * factor / 65536);
}

__attribute__((target_clones("avx2", "default")))
void SpreadRow(const uint32_t *in, uint32_t *out, int width, const TChannelMeans &means, int factor)
{
    for (int x = 0; x < width; ++x) {
        const uint32_t pixel = in[x];
        out[x] = WithColour(pixel, Spread(Red(pixel), means.red, factor),
                            Spread(Green(pixel), means.green, factor),
                            Spread(Blue(pixel), means.blue, factor));
    }
}

// Sums of one row's channels; a row of 16384 white pixels still fits 32 bits many times over.
__attribute__((target_clones("avx2", "default")))
TChannelMeans RowMeans(const uint32_t *row, int width)
{
    uint32_t red = 0, green = 0, blue = 0;
    for (int x = 0; x < width; ++x) {
        red += uint32_t(Red(row[x]));
        green += uint32_t(Green(row[x]));
        blue += uint32_t(Blue(row[x]));
    }
    return {int(red / uint32_t(width)), int(green / uint32_t(width)), int(blue / uint32_t(width))};
}

// The shifts of hue (in turns), saturation (a fraction of 1) and lightness (in component units).
struct THSLShift {
    float hue;
    float saturation;
    float light;
};

inline float Clamp(float value, float high) { return value < 0.0f ? 0.0f : value > high ? high : value; }

inline float WrapOnce(float t) { return t < 0.0f ? t + 1.0f : t > 1.0f ? t - 1.0f : t; }

inline float HueToComponent(float p, float q, float t)
{
    t = WrapOnce(t);
    const float rising = p + (q - p) * 6.0f * t;
    const float falling = p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    const float upper = 3.0f * t < 2.0f ? falling : p;
    const float middle = 2.0f * t < 1.0f ? q : upper;
    return 6.0f * t < 1.0f ? rising : middle;
}

inline int ToByte(float component) { return Clamp255(int(component + 0.5f)); }

// The hue-saturation-lightness round trip, with lightness and the components kept in 0..255
// rather than 0..1 (the model scales with them), which spares all but two divisions. Written
// without branches (every case computed, then chosen) so that the loop vectorises; a division
// by zero in a case not chosen is harmless under -fno-trapping-math.
inline uint32_t ShiftHSL(uint32_t pixel, const THSLShift &shift)
{
    const float r = float(Red(pixel));
    const float g = float(Green(pixel));
    const float b = float(Blue(pixel));
    const float high = std::max(r, std::max(g, b));
    const float low = std::min(r, std::min(g, b));
    const float range = high - low;
    const float total = high + low;
    const bool grey = range == 0.0f;

    float light = total / 2.0f;
    float saturation = range / (light < 127.5f ? total : 510.0f - total);
    // In sixths of a turn: (g - b) / range from red, 2 + (b - r) / range from green, 4 + ... from blue.
    const float offset = r == high ? 0.0f : g == high ? 2.0f : 4.0f;
    const float difference = r == high ? g - b : g == high ? b - r : r - g;
    float hue = (offset * range + difference) / (6.0f * range);
    hue = hue < 0.0f ? hue + 1.0f : hue;
    hue = grey ? 0.0f : hue;
    saturation = grey ? 0.0f : saturation;

    hue = WrapOnce(hue + shift.hue);
    saturation = Clamp(saturation + shift.saturation, 1.0f);
    light = Clamp(light + shift.light, 255.0f);

    const float q = light <= 127.5f ? light * (1.0f + saturation) : light + 255.0f * saturation - light * saturation;
    const float p = 2.0f * light - q;
    const bool flat = saturation == 0.0f;
    const float red = flat ? light : HueToComponent(p, q, hue + 1.0f / 3.0f);
    const float green = flat ? light : HueToComponent(p, q, hue);
    const float blue = flat ? light : HueToComponent(p, q, hue - 1.0f / 3.0f);
    return WithColour(pixel, ToByte(red), ToByte(green), ToByte(blue));
}

__attribute__((target_clones("avx2", "default")))
void ShiftHSLRow(const uint32_t *in, uint32_t *out, int width, const THSLShift &shift)
{
    const THSLShift local = shift;
    for (int x = 0; x < width; ++x)
        out[x] = ShiftHSL(in[x], local);
}

// Runs rowWork(in pixels, out pixels, count) over every row, in bands on all cores, making
// shrunk's copy of out on the way when it is asked for and can be made (then over strips of rows,
// as ForEachRowBandShrinking asks).
template <typename RowWork>
void ForEachRow(const TConstPixelRows &in, const TPixelRows &out, QImage::Format format, RowWork rowWork,
                TShrunkCopy *shrunk)
{
    const auto writePart = [&](int first, int end, int left, int right) {
        for (int y = first; y < end; ++y)
            rowWork(in.Row(y) + left, out.Row(y) + left, right - left);
    };
    const QSize size(out.width, out.height);
    if (!shrunk || format != QImage::Format_RGB32 || !CanShrinkInBands(size, shrunk->size)) {
        if (shrunk)
            shrunk->picture = QImage();
        return ForEachRowBand(out.height, out.width, [&](int first, int end) { writePart(first, end, 0, out.width); });
    }
    PrepareTarget(shrunk->picture, shrunk->size.width(), shrunk->size.height(), QImage::Format_RGB32);
    const TConstPixelRows written{out.bits, out.stride, out.width, out.height};
    ForEachRowBandShrinking(written, PixelRows(shrunk->picture), writePart);
}

// In place: every row is read and written back.
template <typename RowWork>
void ForEachRow(QImage &picture, RowWork rowWork, TShrunkCopy *shrunk)
{
    const TPixelRows rows = PixelRows(picture);
    ForEachRow(TConstPixelRows{rows.bits, rows.stride, rows.width, rows.height}, rows, picture.format(), rowWork,
               shrunk);
}

// From source into target, made source's size and format.
template <typename RowWork>
void ForEachRow(const QImage &source, QImage &target, RowWork rowWork, TShrunkCopy *shrunk)
{
    PrepareTarget(target, source.width(), source.height(), source.format());
    ForEachRow(PixelRows(source), PixelRows(target), target.format(), rowWork, shrunk);
}

auto BrightenRows(int value)
{
    return [value](const uint32_t *in, uint32_t *out, int width) { BrightenRow(in, out, width, value); };
}

auto SpreadRows(const QImage &picture, int value)
{
    return [means = ChannelMeans(picture), factor = ContrastFactor(value)](const uint32_t *in, uint32_t *out,
                                                                           int width) {
        SpreadRow(in, out, width, means, factor);
    };
}

auto ShiftHSLRows(int hue, int saturation, int light)
{
    const THSLShift shift{float(hue) / 360.0f, float(saturation) / 100.0f, float(light) * 255.0f / 100.0f};
    return [shift](const uint32_t *in, uint32_t *out, int width) { ShiftHSLRow(in, out, width, shift); };
}

} // namespace

void AdjustBrightness(QImage &picture, int value, TShrunkCopy *shrunk)
{
    ForEachRow(picture, BrightenRows(value), shrunk);
}

void AdjustBrightness(const QImage &source, QImage &target, int value, TShrunkCopy *shrunk)
{
    ForEachRow(source, target, BrightenRows(value), shrunk);
}

TChannelMeans ChannelMeans(const QImage &picture)
{
    const TConstPixelRows rows = PixelRows(picture);
    if (rows.width == 0 || rows.height == 0)
        return {0, 0, 0};
    std::vector<TChannelMeans> rowMeans(size_t(rows.height));
    ForEachRowBand(rows.height, rows.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            rowMeans[size_t(y)] = RowMeans(rows.Row(y), rows.width);
    });
    qint64 red = 0, green = 0, blue = 0;
    for (const TChannelMeans &row : rowMeans) {
        red += row.red;
        green += row.green;
        blue += row.blue;
    }
    return {int(red / rows.height), int(green / rows.height), int(blue / rows.height)};
}

int ContrastFactor(int value)
{
    const double scale = value >= 0 ? 1.0 + value / 10.0 : 1.0 - std::sqrt(double(-value)) / 10.0;
    return int(scale * 65536.0);
}

void AdjustContrast(QImage &picture, int value, TShrunkCopy *shrunk)
{
    ForEachRow(picture, SpreadRows(picture, value), shrunk);
}

void AdjustContrast(const QImage &source, QImage &target, int value, TShrunkCopy *shrunk)
{
    ForEachRow(source, target, SpreadRows(source, value), shrunk);
}

void AdjustHSL(QImage &picture, int hue, int saturation, int light, TShrunkCopy *shrunk)
{
    ForEachRow(picture, ShiftHSLRows(hue, saturation, light), shrunk);
}

void AdjustHSL(const QImage &source, QImage &target, int hue, int saturation, int light, TShrunkCopy *shrunk)
{
    ForEachRow(source, target, ShiftHSLRows(hue, saturation, light), shrunk);
}
