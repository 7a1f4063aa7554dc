/*
 * Draws transition frames on raw 32-bit pixel rows. DrawTransition checks the two pictures, sizes
 * the target, and wraps all three with the clamped progress and seed in a TFrame; Draw then picks
 * a helper for the effect. The helpers blend per channel with Mix (dissolve, fades, soft wipes),
 * put one picture inside a rectangle of the other (hard wipes, corners, centre), slide pictures,
 * or pick `to` where a scattered number falls below a limit that rises with progress. Each helper
 * writes every pixel of each output row through ForEachRow, so the target's earlier contents never
 * show.
 */
#include "Transitions.h"

#include "PixelBands.h"

#include <QRandomGenerator>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

const char *const EffectNames[] = {
    "iettNone",          "iettCrossDissolve",   "iettFadeOut",        "iettFadeIn",         "iettFadeOutIn",
    "iettLeftRight1",    "iettLeftRight2",      "iettRightLeft1",     "iettRightLeft2",     "iettUpDown1",
    "iettUpDown2",       "iettDownUp1",         "iettDownUp2",        "iettFromUpLeft",     "iettFromUpRight",
    "iettFromBottomLeft", "iettFromBottomRight", "iettMoveLeftRight1", "iettMoveLeftRight2", "iettMoveRightLeft1",
    "iettMoveRightLeft2", "iettMoveUpDown1",    "iettMoveUpDown2",    "iettMoveDownUp1",    "iettMoveDownUp2",
    "iettRandomPoints",  "iettRandomBoxes",     "iettCenter1",        "iettCenter2",        "iettCenterZoom1",
};
// One name for each enumerator including iettNone, so that the enum value indexes the table; the
// assert catches a count that drifts.
static_assert(std::size(EffectNames) == TransitionEffectCount + 1);

constexpr uint32_t Black = 0xFF000000u;
// The soft edge of a wipe is this fraction of the distance it travels.
constexpr int SoftEdgeParts = 8;
// The random boxes: about this many across the longer side.
constexpr int BoxesAcross = 24;

// The pixels of one frame and how far the change has come.
struct TFrame {
    // from and to are read-only; out is the target's rows, all three with the same size.
    TConstPixelRows from;
    TConstPixelRows to;
    TPixelRows out;
    // Already clamped to 0..1 by DrawTransition.
    double progress;
    uint32_t seed;

    int Width() const { return out.width; }
    int Height() const { return out.height; }
    // The part of a length the change has covered, in whole pixels.
    int Along(int length) const { return int(std::lround(progress * length)); }
};

// Runs row(y, outRow) for every row of the frame, spread over the cores.
template <typename TRow>
void ForEachRow(const TFrame &frame, const TRow &row)
{
    // The lambda gets a band of rows [first, end); bands may run at the same time, so a row
    // callback must write only its own output row.
    ForEachRowBand(frame.Height(), frame.Width(), [&](int first, int end) {
        for (int y = first; y < end; ++y)
            row(y, frame.out.Row(y));
    });
}

// Copies count pixels of a row, starting at its column first.
void CopyColumns(const uint32_t *row, int first, uint32_t *out, int count)
{
    // A zero or negative count does nothing, which lets callers pass empty column ranges without
    // checks.
    if (count > 0)
        std::memcpy(out, row + first, std::size_t(count) * sizeof(uint32_t));
}

// Weight 0 gives a, 256 gives b; each channel apart, opaque.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight)
{
    const uint32_t keep = 256 - weight;
    // Red and blue sit 16 bits apart, so both are weighted in one multiplication without
    // overlapping: 0xFF × 256 still fits below the next channel. Example: red 0xFF mixed with 0 at
    // weight 128 gives 0x7F.
    const uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    const uint32_t green = (((a & 0xFF00u) * keep + (b & 0xFF00u) * weight) >> 8) & 0xFF00u;
    // The alpha of both inputs is ignored and the result is always opaque.
    return Black | redBlue | green;
}

uint32_t Weight(double part)
{
    // Example: 0.5 gives 128; 1 gives 256, which Mix turns into exactly b.
    return uint32_t(std::lround(std::clamp(part, 0.0, 1.0) * 256));
}

void CrossDissolve(const TFrame &frame)
{
    const uint32_t weight = Weight(frame.progress);
    ForEachRow(frame, [&](int y, uint32_t *out) {
        const uint32_t *from = frame.from.Row(y);
        const uint32_t *to = frame.to.Row(y);
        for (int x = 0; x < frame.Width(); ++x)
            out[x] = Mix(from[x], to[x], weight);
    });
}

// The picture with its brightness at `shown` (0: black, 1: as it is).
void Fade(const TFrame &frame, const TConstPixelRows &picture, double shown)
{
    const uint32_t weight = Weight(shown);
    ForEachRow(frame, [&](int y, uint32_t *out) {
        const uint32_t *row = picture.Row(y);
        for (int x = 0; x < frame.Width(); ++x)
            out[x] = Mix(Black, row[x], weight);
    });
}

void FadeOut(const TFrame &frame)
{
    // Only exact progress 1 shows `to`; just before it, `from` is nearly black.
    if (frame.progress >= 1)
        Fade(frame, frame.to, 1);
    else
        Fade(frame, frame.from, 1 - frame.progress);
}

void FadeOutIn(const TFrame &frame)
{
    // Example: progress 0.25 shows `from` at half brightness, 0.75 shows `to` at half, and 0.5 is
    // black.
    if (frame.progress < 0.5)
        Fade(frame, frame.from, 1 - 2 * frame.progress);
    else
        Fade(frame, frame.to, 2 * frame.progress - 1);
}

// `inside` within the rectangle, `outside` around it.
void Inset(const TFrame &frame, const TConstPixelRows &inside, const TConstPixelRows &outside, QRect rect)
{
    // The rectangle is clipped to the frame; left and right are the columns it covers, right
    // exclusive.
    rect &= QRect(0, 0, frame.Width(), frame.Height());
    const int left = rect.isEmpty() ? 0 : rect.left();
    const int right = rect.isEmpty() ? 0 : rect.right() + 1;
    ForEachRow(frame, [&](int y, uint32_t *out) {
        const uint32_t *around = outside.Row(y);
        // The isEmpty test is needed because an empty rectangle's top and bottom can still bracket
        // y.
        if (y < rect.top() || y > rect.bottom() || rect.isEmpty()) {
            CopyColumns(around, 0, out, frame.Width());
            return;
        }
        CopyColumns(around, 0, out, left);
        CopyColumns(inside.Row(y), left, out + left, right - left);
        CopyColumns(around, right, out + right, frame.Width() - right);
    });
}

void Uncover(const TFrame &frame, const QRect &rect)
{
    Inset(frame, frame.to, frame.from, rect);
}

// The weight of `to` along a soft edge that travels the length (from its end when reversed):
// what the edge has passed shows `to`, the band just behind it blends into `from`.
std::vector<uint32_t> SoftEdge(double progress, int length, bool reversed)
{
    // The band is at least one pixel. The edge travels length + feather, so at progress 1 the last
    // pixel is fully `to`: at width 800 the band is 100 and the edge ends at 900.
    const int feather = std::max(1, length / SoftEdgeParts);
    const double edge = progress * (length + feather);
    std::vector<uint32_t> weights(std::size_t(std::max(length, 0)));
    for (int i = 0; i < length; ++i)
        weights[std::size_t(reversed ? length - 1 - i : i)] = Weight((edge - i) / feather);
    return weights;
}

void SoftWipeAcross(const TFrame &frame, bool reversed)
{
    const std::vector<uint32_t> weights = SoftEdge(frame.progress, frame.Width(), reversed);
    ForEachRow(frame, [&](int y, uint32_t *out) {
        const uint32_t *from = frame.from.Row(y);
        const uint32_t *to = frame.to.Row(y);
        for (int x = 0; x < frame.Width(); ++x)
            out[x] = Mix(from[x], to[x], weights[std::size_t(x)]);
    });
}

void SoftWipeDown(const TFrame &frame, bool reversed)
{
    const std::vector<uint32_t> weights = SoftEdge(frame.progress, frame.Height(), reversed);
    ForEachRow(frame, [&](int y, uint32_t *out) {
        const uint32_t *from = frame.from.Row(y);
        const uint32_t *to = frame.to.Row(y);
        // One weight covers the whole row, because the edge runs down the rows.
        const uint32_t weight = weights[std::size_t(y)];
        for (int x = 0; x < frame.Width(); ++x)
            out[x] = Mix(from[x], to[x], weight);
    });
}

// `to` with its top-left corner at toAt, `from` at fromAt; where `to` is not, `from` is.
void Slide(const TFrame &frame, QPoint toAt, QPoint fromAt)
{
    const int width = frame.Width();
    // The columns of out that the shifted `to` covers, clipped to the frame.
    const int first = std::clamp(toAt.x(), 0, width);
    const int end = std::clamp(toAt.x() + width, 0, width);
    ForEachRow(frame, [&](int y, uint32_t *out) {
        const int toRow = y - toAt.y();
        if (toRow < 0 || toRow >= frame.Height())
            return CopyColumns(frame.from.Row(y - fromAt.y()), 0, out, width);
        // The source column is the output column minus the shift.
        CopyColumns(frame.to.Row(toRow), first - toAt.x(), out + first, end - first);
        if (first == 0 && end == width)
            return;
        const uint32_t *from = frame.from.Row(y - fromAt.y());
        CopyColumns(from, 0 - fromAt.x(), out, first);
        CopyColumns(from, end - fromAt.x(), out + end, width - end);
    });
}

// Slides `to` in along the direction, over `from` or pushing it out.
void Move(const TFrame &frame, QPoint direction, bool push)
{
    // Example: width 400, progress 0.25, direction (1, 0): travelled is (100, 0), `to` sits at x =
    // −300 and shows its right 100 columns at the left, and with push `from` moves to x = 100.
    const QPoint travelled(direction.x() * frame.Along(frame.Width()), direction.y() * frame.Along(frame.Height()));
    const QPoint start(-direction.x() * frame.Width(), -direction.y() * frame.Height());
    Slide(frame, start + travelled, push ? travelled : QPoint());
}

// A well-mixed 16-bit number for a position.
inline uint32_t Scatter(uint32_t x, uint32_t salt)
{
    uint32_t h = x * 0x9E3779B1u ^ salt;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps the top 16 bits, so the result lies in 0..65535.
    return h >> 16;
}

inline uint32_t Salt(uint32_t y, uint32_t seed)
{
    // Makes a different salt for each row and seed, so rows do not repeat one pattern.
    return Scatter(y, seed * 0x85EBCA77u) * 0x27D4EB2Fu + seed;
}

// A position shows `to` once the progress passes its scattered number.
uint32_t ScatterLimit(double progress)
{
    // The limit runs from 0 to 65536: at progress 0 no scattered number is below it, and at 1
    // every one is. A position's number does not depend on progress, so once shown it stays shown.
    return uint32_t(std::lround(std::clamp(progress, 0.0, 1.0) * 65536));
}

void RandomPoints(const TFrame &frame)
{
    const uint32_t limit = ScatterLimit(frame.progress);
    ForEachRow(frame, [&](int y, uint32_t *out) {
        const uint32_t salt = Salt(uint32_t(y), frame.seed);
        const uint32_t *from = frame.from.Row(y);
        const uint32_t *to = frame.to.Row(y);
        for (int x = 0; x < frame.Width(); ++x)
            out[x] = Scatter(uint32_t(x), salt) < limit ? to[x] : from[x];
    });
}

void RandomBoxes(const TFrame &frame)
{
    // Square boxes about 1/24 of the longer side and at least 1 pixel: 1920 × 1080 gives 80-pixel
    // boxes, 24 columns and 14 rows, the last row cut short.
    const int box = std::max(1, std::max(frame.Width(), frame.Height()) / BoxesAcross);
    const int columns = (frame.Width() + box - 1) / box;
    const int rows = (frame.Height() + box - 1) / box;
    const uint32_t limit = ScatterLimit(frame.progress);
    std::vector<char> shown(std::size_t(columns) * std::size_t(rows));
    // The grid is filled once before the row pass, so the bands only read it.
    for (int row = 0; row < rows; ++row) {
        const uint32_t salt = Salt(uint32_t(row), frame.seed);
        for (int column = 0; column < columns; ++column)
            shown[std::size_t(row * columns + column)] = Scatter(uint32_t(column), salt) < limit;
    }
    ForEachRow(frame, [&](int y, uint32_t *out) {
        const char *boxes = &shown[std::size_t(y / box * columns)];
        const uint32_t *from = frame.from.Row(y);
        const uint32_t *to = frame.to.Row(y);
        for (int column = 0; column < columns; ++column) {
            const int left = column * box;
            // The last box in a row is cut to the frame's width.
            CopyColumns(boxes[column] ? to : from, left, out + left, std::min(box, frame.Width() - left));
        }
    });
}

QRect Centred(const TFrame &frame, double part)
{
    const int width = int(std::lround(part * frame.Width()));
    const int height = int(std::lround(part * frame.Height()));
    // Example: part 0.5 on 800 × 600 gives 400 × 300 at (200, 150).
    return {(frame.Width() - width) / 2, (frame.Height() - height) / 2, width, height};
}

// The whole of `to`, shrunk into the centred rectangle (nearest pixels), over `from`.
void CenterZoom(const TFrame &frame)
{
    const QRect rect = Centred(frame, frame.progress);
    if (rect.isEmpty())
        return Inset(frame, frame.to, frame.from, rect);
    std::vector<int> sourceColumns(std::size_t(rect.width()));
    for (int x = 0; x < rect.width(); ++x)
        sourceColumns[std::size_t(x)] = int(qint64(x) * frame.Width() / rect.width());
    ForEachRow(frame, [&](int y, uint32_t *out) {
        const uint32_t *from = frame.from.Row(y);
        if (y < rect.top() || y > rect.bottom()) {
            CopyColumns(from, 0, out, frame.Width());
            return;
        }
        const uint32_t *to = frame.to.Row(int(qint64(y - rect.top()) * frame.Height() / rect.height()));
        CopyColumns(from, 0, out, rect.left());
        uint32_t *inside = out + rect.left();
        for (int x = 0; x < rect.width(); ++x)
            inside[x] = to[sourceColumns[std::size_t(x)]];
        CopyColumns(from, rect.right() + 1, out + rect.right() + 1, frame.Width() - rect.right() - 1);
    });
}

void Draw(TTransitionEffect effect, const TFrame &frame)
{
    using enum TTransitionEffect;
    const int width = frame.Width();
    const int height = frame.Height();
    const int across = frame.Along(width);
    const int down = frame.Along(height);
    switch (effect) {
    case iettNone:
        // iettNone shows the whole of `to` at any progress.
        return Uncover(frame, {0, 0, width, height});
    case iettCrossDissolve:
        return CrossDissolve(frame);
    case iettFadeOut:
        return FadeOut(frame);
    case iettFadeIn:
        return Fade(frame, frame.to, frame.progress);
    case iettFadeOutIn:
        return FadeOutIn(frame);
    case iettLeftRight1:
        return Uncover(frame, {0, 0, across, height});
    case iettLeftRight2:
        return SoftWipeAcross(frame, false);
    case iettRightLeft1:
        return Uncover(frame, {width - across, 0, across, height});
    case iettRightLeft2:
        return SoftWipeAcross(frame, true);
    case iettUpDown1:
        return Uncover(frame, {0, 0, width, down});
    case iettUpDown2:
        return SoftWipeDown(frame, false);
    case iettDownUp1:
        return Uncover(frame, {0, height - down, width, down});
    case iettDownUp2:
        return SoftWipeDown(frame, true);
    case iettFromUpLeft:
        return Uncover(frame, {0, 0, across, down});
    case iettFromUpRight:
        return Uncover(frame, {width - across, 0, across, down});
    case iettFromBottomLeft:
        return Uncover(frame, {0, height - down, across, down});
    case iettFromBottomRight:
        return Uncover(frame, {width - across, height - down, across, down});
    case iettMoveLeftRight1:
    case iettMoveLeftRight2:
        return Move(frame, {1, 0}, effect == iettMoveLeftRight2);
    case iettMoveRightLeft1:
    case iettMoveRightLeft2:
        return Move(frame, {-1, 0}, effect == iettMoveRightLeft2);
    case iettMoveUpDown1:
    case iettMoveUpDown2:
        return Move(frame, {0, 1}, effect == iettMoveUpDown2);
    case iettMoveDownUp1:
    case iettMoveDownUp2:
        return Move(frame, {0, -1}, effect == iettMoveDownUp2);
    case iettRandomPoints:
        return RandomPoints(frame);
    case iettRandomBoxes:
        return RandomBoxes(frame);
    case iettCenter1:
        return Uncover(frame, Centred(frame, frame.progress));
    case iettCenter2:
        // The inside and outside are swapped: `from` stays in a rectangle that shrinks to nothing,
        // with `to` around it.
        return Inset(frame, frame.from, frame.to, Centred(frame, 1 - frame.progress));
    case iettCenterZoom1:
        return CenterZoom(frame);
    }
}

} // namespace

std::array<TTransitionEffect, TransitionEffectCount> TransitionEffects()
{
    std::array<TTransitionEffect, TransitionEffectCount> effects{};
    for (int i = 0; i < TransitionEffectCount; ++i)
        effects[std::size_t(i)] = TTransitionEffect(i + 1);
    return effects;
}

const char *TransitionEffectName(TTransitionEffect effect)
{
    const int number = int(effect);
    // A value outside the table gives an empty string.
    return number >= 0 && number <= TransitionEffectCount ? EffectNames[number] : "";
}

TTransitionEffect RandomTransitionEffect()
{
    // The upper bound is exclusive, so the result is 1 to 29 and never iettNone.
    return TTransitionEffect(QRandomGenerator::global()->bounded(1, TransitionEffectCount + 1));
}

void DrawTransition(TTransitionEffect effect, double progress, const QImage &from, const QImage &to, QImage &target,
                    std::uint32_t seed)
{
    const auto opaque32 = [](const QImage &picture) {
        return picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    };
    // Throws std::invalid_argument before the target is touched.
    if (from.size() != to.size() || !opaque32(from) || !opaque32(to))
        throw std::invalid_argument("a transition needs two 32-bit pictures of one size");
    PrepareTarget(target, from.width(), from.height(), QImage::Format_RGB32);
    // Clamping here lets every helper assume progress in 0..1.
    Draw(effect, {PixelRows(from), PixelRows(to), PixelRows(target), std::clamp(progress, 0.0, 1.0), seed});
}
