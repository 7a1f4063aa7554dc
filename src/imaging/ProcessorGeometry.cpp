#include "ProcessorGeometry.h"

#include "PixelBands.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr uint32_t White = 0xFFFFFFFFu;

int NormalisedDegrees(int degrees)
{
    return (degrees % 360 + 360) % 360;
}

// The square block of pixels that one pass of a quarter turn reads and writes: sixteen rows of
// one cache line each, on both sides, so that the lines and the address translations it needs
// stay at hand.
constexpr int TurnTile = 16;

// Runs segment(y, left, right) over the target in square tiles of side tile, row segment by
// row segment, tile rows in bands on all cores.
template <typename Segment>
void ForEachTileSegment(const TPixelRows &target, int tile, Segment segment)
{
    ForEachRowBand(target.height, target.width, [&](int first, int end) {
        for (int top = first; top < end; top += tile) {
            const int bottom = std::min(top + tile, end);
            for (int left = 0; left < target.width; left += tile) {
                const int right = std::min(left + tile, target.width);
                for (int y = top; y < bottom; ++y)
                    segment(y, left, right);
            }
        }
    });
}

// target(x, y) = sourceOf(source, x, y) for every pixel of target, tile by tile.
template <typename SourceOf>
void TurnQuarter(const TConstPixelRows &source, const TPixelRows &target, SourceOf sourceOf)
{
    ForEachTileSegment(target, TurnTile, [&](int y, int left, int right) {
        uint32_t *out = target.Row(y);
        for (int x = left; x < right; ++x)
            out[x] = sourceOf(source, x, y);
    });
}

void ReverseRow(const uint32_t *from, uint32_t *to, int width)
{
    for (int x = 0; x < width; ++x)
        to[x] = from[width - 1 - x];
}

void TurnByQuarters(const QImage &source, int quarters, QImage &target)
{
    const int width = source.width();
    const int height = source.height();
    const bool across = quarters % 2 == 1;
    PrepareTarget(target, across ? height : width, across ? width : height, source.format());
    const TConstPixelRows from = PixelRows(source);
    const TPixelRows to = PixelRows(target);
    switch (quarters) {
    case 0:
        CopyPixels(from, 0, 0, to);
        break;
    case 1: // the top row becomes the left column, read from the bottom up
        TurnQuarter(from, to, [width](const TConstPixelRows &s, int x, int y) {
            return s.Row(x)[width - 1 - y];
        });
        break;
    case 2:
        ForEachRowBand(height, width, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                ReverseRow(from.Row(height - 1 - y), to.Row(y), width);
        });
        break;
    default: // the top row becomes the right column
        TurnQuarter(from, to, [height](const TConstPixelRows &s, int x, int y) {
            return s.Row(height - 1 - x)[y];
        });
        break;
    }
}

// The weighted mean of two pixels, weight (0..256) for b, on all four channels at once: red
// and blue in one word, alpha and green in another, each lane with room for the products.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight)
{
    const uint32_t keep = 256 - weight;
    const uint32_t redBlue = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + 0x00800080u) >> 8;
    const uint32_t alphaGreen = ((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight + 0x00800080u;
    return (redBlue & 0x00FF00FFu) | (alphaGreen & 0xFF00FF00u);
}

// Source positions in 16.16 fixed point, so that a row is stepped exactly and every row is
// computed the same whichever thread runs it.
constexpr int FractionBits = 16;
constexpr double FixedOne = 1 << FractionBits;

struct TRotation {
    double cosine;
    double sine;
    double sourceCentreX, sourceCentreY;
    double targetCentreX, targetCentreY;
};

// One target row: the source position of its first pixel and the step from pixel to pixel.
struct TSourceWalk {
    qint64 x, y;
    qint64 stepX, stepY;
};

TSourceWalk WalkOfRow(const TRotation &rotation, int row)
{
    // A counter-clockwise turn on screen (y pointing down) sends (x, y) to
    // (x cos + y sin, -x sin + y cos) around the centre; each target pixel centre is sent back.
    const double dx = 0.5 - rotation.targetCentreX;
    const double dy = row + 0.5 - rotation.targetCentreY;
    const double x = rotation.sourceCentreX + dx * rotation.cosine - dy * rotation.sine - 0.5;
    const double y = rotation.sourceCentreY + dx * rotation.sine + dy * rotation.cosine - 0.5;
    return {std::llround(x * FixedOne), std::llround(y * FixedOne),
            std::llround(rotation.cosine * FixedOne), std::llround(rotation.sine * FixedOne)};
}

inline uint32_t PixelOrWhite(const TConstPixelRows &source, qint64 x, qint64 y)
{
    const bool inside = x >= 0 && y >= 0 && x < source.width && y < source.height;
    return inside ? source.Row(int(y))[x] : White;
}

// Bilinear sample; pixels beyond the edge count as white, which also smooths the edges.
inline uint32_t Sample(const TConstPixelRows &source, qint64 fixedX, qint64 fixedY)
{
    const qint64 x = fixedX >> FractionBits;
    const qint64 y = fixedY >> FractionBits;
    const uint32_t weightX = uint32_t(fixedX >> (FractionBits - 8)) & 0xFF;
    const uint32_t weightY = uint32_t(fixedY >> (FractionBits - 8)) & 0xFF;
    uint32_t topLeft, topRight, bottomLeft, bottomRight;
    if (x >= 0 && y >= 0 && x + 1 < source.width && y + 1 < source.height) {
        const uint32_t *top = source.Row(int(y)) + x;
        const uint32_t *bottom = top + source.stride;
        topLeft = top[0];
        topRight = top[1];
        bottomLeft = bottom[0];
        bottomRight = bottom[1];
    } else {
        topLeft = PixelOrWhite(source, x, y);
        topRight = PixelOrWhite(source, x + 1, y);
        bottomLeft = PixelOrWhite(source, x, y + 1);
        bottomRight = PixelOrWhite(source, x + 1, y + 1);
    }
    return Blend(Blend(topLeft, topRight, weightX), Blend(bottomLeft, bottomRight, weightX), weightY);
}

// The run of target pixels [first, end) of a row whose samples may reach into the picture;
// outside it every sample is white. Found with a margin, so that it is never too short.
struct TSpan {
    int first;
    int end;
};

TSpan TouchingSpan(const TSourceWalk &walk, int width, QSize source)
{
    double first = 0, end = width;
    // Keeps the x for which start + x * step lies in (-2, size + 1), in pixels.
    const auto keep = [&](qint64 start, qint64 step, int size) {
        const double from = double(start) / FixedOne, by = double(step) / FixedOne;
        const double low = -2.0, high = size + 1.0;
        if (by == 0.0) {
            if (from <= low || from >= high)
                end = first;
            return;
        }
        const double a = (low - from) / by, b = (high - from) / by;
        first = std::max(first, std::floor(std::min(a, b)) - 1.0);
        end = std::min(end, std::ceil(std::max(a, b)) + 1.0);
    };
    keep(walk.x, walk.stepX, source.width());
    keep(walk.y, walk.stepY, source.height());
    const int begin = int(std::clamp(first, 0.0, double(width)));
    return {begin, std::max(begin, int(std::clamp(end, 0.0, double(width))))};
}

// The square tile of target pixels made at a time: whole rows would read a little from
// thousands of source rows, each on its own memory page.
constexpr int RotateTile = 128;

double Radians(int degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

void TurnByAngle(const QImage &source, int degrees, QImage &target)
{
    const QSize canvas = RotatedCanvasSize(source.size(), degrees);
    PrepareTarget(target, canvas.width(), canvas.height(), source.format());
    const double angle = Radians(degrees);
    const TRotation rotation{std::cos(angle), std::sin(angle), source.width() / 2.0,
                             source.height() / 2.0, canvas.width() / 2.0, canvas.height() / 2.0};
    const TConstPixelRows from = PixelRows(source);
    const TPixelRows to = PixelRows(target);
    ForEachTileSegment(to, RotateTile, [&](int y, int left, int right) {
        const TSourceWalk walk = WalkOfRow(rotation, y);
        const TSpan span = TouchingSpan(walk, to.width, source.size());
        const int sampledFirst = std::clamp(span.first, left, right);
        const int sampledEnd = std::clamp(span.end, sampledFirst, right);
        uint32_t *out = to.Row(y);
        std::fill(out + left, out + sampledFirst, White);
        for (int x = sampledFirst; x < sampledEnd; ++x)
            out[x] = Sample(from, walk.x + x * walk.stepX, walk.y + x * walk.stepY);
        std::fill(out + sampledEnd, out + right, White);
    });
}

void ReverseRowInPlace(uint32_t *row, int width)
{
    for (int left = 0, right = width - 1; left < right; ++left, --right)
        std::swap(row[left], row[right]);
}

} // namespace

void CropPicture(const QImage &source, const QRect &kept, QImage &target)
{
    // intersected() would first turn a rectangle with right < left the right way round.
    const QRect inside = kept.isValid() ? kept.intersected(source.rect()) : QRect();
    if (inside.isEmpty()) {
        target = source;
        return;
    }
    PrepareTarget(target, inside.width(), inside.height(), source.format());
    CopyPixels(PixelRows(source), inside.left(), inside.top(), PixelRows(target));
}

QSize RotatedCanvasSize(QSize size, int degrees)
{
    const double angle = Radians(degrees);
    const double cosine = std::abs(std::cos(angle));
    const double sine = std::abs(std::sin(angle));
    // The tolerance keeps an exact fit from growing by a pixel through rounding.
    const auto span = [](double length) { return int(std::ceil(length - 1e-6)); };
    return {span(size.width() * cosine + size.height() * sine),
            span(size.width() * sine + size.height() * cosine)};
}

void RotatePicture(const QImage &source, int degrees, QImage &target)
{
    const int normalised = NormalisedDegrees(degrees);
    if (normalised % 90 == 0)
        TurnByQuarters(source, normalised / 90, target);
    else
        TurnByAngle(source, normalised, target);
}

void FlipHorizontal(QImage &picture)
{
    const TPixelRows rows = PixelRows(picture);
    ForEachRowBand(rows.height, rows.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            ReverseRowInPlace(rows.Row(y), rows.width);
    });
}

void FlipVertical(QImage &picture)
{
    const TPixelRows rows = PixelRows(picture);
    ForEachRowBand(rows.height / 2, rows.width * 2, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            std::swap_ranges(rows.Row(y), rows.Row(y) + rows.width, rows.Row(rows.height - 1 - y));
    });
}
