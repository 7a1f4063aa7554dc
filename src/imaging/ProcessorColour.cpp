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

void BrightenRow(uint32_t *row, int width, int value)
{
    for (int x = 0; x < width; ++x) {
        const uint32_t pixel = row[x];
        row[x] = WithColour(pixel, Clamp255(Red(pixel) + value), Clamp255(Green(pixel) + value),
                            Clamp255(Blue(pixel) + value));
    }
}

// m + (c - m) * k / 65536 with the division truncating toward zero, as C++ integer division does.
inline int Spread(int component, int mean, int factor)
{
    return Clamp255(mean + (component - mean) * factor / 65536);
}

void SpreadRow(uint32_t *row, int width, const TChannelMeans &means, int factor)
{
    for (int x = 0; x < width; ++x) {
        const uint32_t pixel = row[x];
        row[x] = WithColour(pixel, Spread(Red(pixel), means.red, factor),
                            Spread(Green(pixel), means.green, factor),
                            Spread(Blue(pixel), means.blue, factor));
    }
}

// Sums of one row's channels; a row of 16384 white pixels still fits 32 bits many times over.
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

// The hue, saturation and lightness shifts as fractions: hue in turns, the others of 1.
struct THSLShift {
    float hue;
    float saturation;
    float light;
};

inline float Clamp01(float value) { return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }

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

inline int ToByte(float component) { return Clamp255(int(component * 255.0f + 0.5f)); }

// Written without branches (every case computed, then chosen) so that the loop vectorises;
// divisions by zero in the unused cases are harmless under -fno-trapping-math.
inline uint32_t ShiftHSL(uint32_t pixel, const THSLShift &shift)
{
    const float r = float(Red(pixel)) / 255.0f;
    const float g = float(Green(pixel)) / 255.0f;
    const float b = float(Blue(pixel)) / 255.0f;
    const float high = std::max(r, std::max(g, b));
    const float low = std::min(r, std::min(g, b));
    const float range = high - low;
    const bool grey = range == 0.0f;

    float light = (high + low) / 2.0f;
    const float saturationDark = range / (high + low);
    const float saturationBright = range / (2.0f - high - low);
    float saturation = light < 0.5f ? saturationDark : saturationBright;
    const float hueNearRed = (g - b) / range;
    const float hueNearGreen = 2.0f + (b - r) / range;
    const float hueNearBlue = 4.0f + (r - g) / range;
    const float hueNotRed = g == high ? hueNearGreen : hueNearBlue;
    float hue = r == high ? hueNearRed : hueNotRed;
    hue /= 6.0f;
    hue = hue < 0.0f ? hue + 1.0f : hue;
    hue = grey ? 0.0f : hue;
    saturation = grey ? 0.0f : saturation;

    hue = WrapOnce(hue + shift.hue);
    saturation = Clamp01(saturation + shift.saturation);
    light = Clamp01(light + shift.light);

    const float q = light <= 0.5f ? light * (1.0f + saturation) : light + saturation - light * saturation;
    const float p = 2.0f * light - q;
    const bool flat = saturation == 0.0f;
    const float red = flat ? light : HueToComponent(p, q, hue + 1.0f / 3.0f);
    const float green = flat ? light : HueToComponent(p, q, hue);
    const float blue = flat ? light : HueToComponent(p, q, hue - 1.0f / 3.0f);
    return WithColour(pixel, ToByte(red), ToByte(green), ToByte(blue));
}

__attribute__((target_clones("avx2", "default")))
void ShiftHSLRow(uint32_t *row, int width, const THSLShift &shift)
{
    const THSLShift local = shift;
    for (int x = 0; x < width; ++x)
        row[x] = ShiftHSL(row[x], local);
}

// Runs rowWork(row, width) over every row of the picture, in bands on all cores.
template <typename RowWork>
void ForEachRow(QImage &picture, RowWork rowWork)
{
    const TPixelRows rows = PixelRows(picture);
    ForEachRowBand(rows.height, rows.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            rowWork(rows.Row(y), rows.width);
    });
}

} // namespace

void AdjustBrightness(QImage &picture, int value)
{
    ForEachRow(picture, [value](uint32_t *row, int width) { BrightenRow(row, width, value); });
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

void AdjustContrast(QImage &picture, int value)
{
    const TChannelMeans means = ChannelMeans(picture);
    const int factor = ContrastFactor(value);
    ForEachRow(picture, [&](uint32_t *row, int width) { SpreadRow(row, width, means, factor); });
}

void AdjustHSL(QImage &picture, int hue, int saturation, int light)
{
    const THSLShift shift{float(hue) / 360.0f, float(saturation) / 100.0f, float(light) / 100.0f};
    ForEachRow(picture, [&](uint32_t *row, int width) { ShiftHSLRow(row, width, shift); });
}
