/*
 * Reduces a picture to an indexed one of at most 256 entries. Pixels with alpha under 128 count as
 * transparent and share one extra palette entry, which leaves 255 colours for the rest; alpha is
 * otherwise dropped. When the opaque colours fit, they become the palette as they are and each
 * pixel is looked up exactly. Otherwise pixels are binned at 5 bits a channel, and median cut
 * splits the bins into boxes whose mean colours form the palette. Pixels are then mapped with
 * Floyd-Steinberg error diffusion.
 */
#include "ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

constexpr int maxColours = 256;

bool IsTransparent(QRgb pixel)
{
    return qAlpha(pixel) < 128;
}

QRgb Opaque(QRgb pixel)
{
    return pixel | 0xFF000000u;
}

// The picture's own colours when there are few enough, else nothing.
std::optional<std::vector<QRgb>> ExactPalette(const QImage &picture, int room)
{
    // Keys are made opaque, so colours that differ only in an alpha of 128 or more count as one.
    // The first colour that would exceed room ends the search at once.
    std::unordered_map<QRgb, int> seen;
    std::vector<QRgb> palette;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (IsTransparent(row[x]))
                continue;
            if (seen.try_emplace(Opaque(row[x]), 0).second) {
                if (static_cast<int>(palette.size()) == room)
                    return std::nullopt;
                palette.push_back(Opaque(row[x]));
            }
        }
    }
    return palette;
}

// Colours are counted in bins of 5 bits per channel.
constexpr int binBits = 5;
constexpr int binCount = 1 << (3 * binBits);

int BinOf(int r, int g, int b)
{
    // Example: (200, 100, 50) has top five bits 25, 12 and 6, so its bin is 25 << 10 | 12 << 5 | 6
    // = 25990.
    return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
}

// Holds a bin's pixel count and the sums of its pixels' full 8-bit channels, so that a box's mean
// colour comes from the real pixels rather than the bin's centre.
struct TBin {
    std::uint64_t count = 0;
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
};

// A box of bins in the 32 x 32 x 32 colour cube, bounds inclusive.
struct TBox {
    std::array<int, 3> low{};
    std::array<int, 3> high{};
    std::uint64_t count = 0;
};

int Channel(int bin, int axis)
{
    // Axis 0 is red in the top five bits and axis 2 is blue in the bottom five; Channel(25990, 0)
    // is 25.
    return (bin >> (binBits * (2 - axis))) & 31;
}

template <typename Visit>
void ForEachBin(const TBox &box, Visit visit)
{
    for (int r = box.low[0]; r <= box.high[0]; ++r)
        for (int g = box.low[1]; g <= box.high[1]; ++g)
            for (int b = box.low[2]; b <= box.high[2]; ++b)
                visit(r << 10 | g << 5 | b);
}

// Shrinks the box to the bins that hold pixels and counts them.
void Shrink(TBox &box, const std::vector<TBin> &bins)
{
    // The bounds start inverted so that the first bin holding pixels sets both of them. After
    // shrinking, the lowest and highest slice along every axis holds pixels.
    TBox tight{{31, 31, 31}, {0, 0, 0}, 0};
    ForEachBin(box, [&](int bin) {
        if (bins[static_cast<std::size_t>(bin)].count == 0)
            return;
        tight.count += bins[static_cast<std::size_t>(bin)].count;
        for (int axis = 0; axis < 3; ++axis) {
            tight.low[axis] = std::min(tight.low[axis], Channel(bin, axis));
            tight.high[axis] = std::max(tight.high[axis], Channel(bin, axis));
        }
    });
    box = tight;
}

int LongestAxis(const TBox &box)
{
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (box.high[a] - box.low[a] > box.high[axis] - box.low[axis])
            axis = a;
    return axis;
}

std::uint64_t Weight(const TBox &box)
{
    const int axis = LongestAxis(box);
    // Example: 1000 pixels over a longest side of 4 bins weigh 4000, which outranks 3000 pixels in
    // a single bin, weighing 3000.
    return box.count * static_cast<std::uint64_t>(box.high[axis] - box.low[axis] + 1);
}

// Splits the box at the median pixel along its longest side; false when it is a single bin.
bool Split(TBox &box, TBox &other, const std::vector<TBin> &bins)
{
    const int axis = LongestAxis(box);
    if (box.high[axis] == box.low[axis])
        return false;
    std::array<std::uint64_t, 32> slices{};
    ForEachBin(box, [&](int bin) { slices[static_cast<std::size_t>(Channel(bin, axis))] += bins[static_cast<std::size_t>(bin)].count; });
    std::uint64_t below = 0;
    int cut = box.low[axis];
    // Stopping at high - 1 leaves at least the top slice to the other box. Because Shrink left
    // pixels in both end slices, neither half is empty. Example: slices 30, 30, 20, 20 of 100
    // pixels: cut passes 0, since 60 < 100, and stops at 1, since 120 is not, giving 60 and 40
    // pixels.
    while (cut < box.high[axis] - 1 && (below + slices[static_cast<std::size_t>(cut)]) * 2 < box.count) {
        below += slices[static_cast<std::size_t>(cut)];
        ++cut;
    }
    other = box;
    box.high[axis] = cut;
    other.low[axis] = cut + 1;
    Shrink(box, bins);
    Shrink(other, bins);
    return true;
}

QRgb MeanColour(const TBox &box, const std::vector<TBin> &bins)
{
    TBin sum;
    ForEachBin(box, [&](int bin) {
        const TBin &b = bins[static_cast<std::size_t>(bin)];
        sum.count += b.count;
        sum.red += b.red;
        sum.green += b.green;
        sum.blue += b.blue;
    });
    // Taking the max with 1 keeps a box with no pixels from dividing by zero, and adding n / 2
    // rounds each mean to the nearest value.
    const std::uint64_t n = std::max<std::uint64_t>(sum.count, 1);
    return qRgb(static_cast<int>((sum.red + n / 2) / n), static_cast<int>((sum.green + n / 2) / n),
                static_cast<int>((sum.blue + n / 2) / n));
}

std::vector<QRgb> MedianCutPalette(const QImage &picture, int room)
{
    std::vector<TBin> bins(binCount);
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (IsTransparent(row[x]))
                continue;
            TBin &bin = bins[static_cast<std::size_t>(BinOf(qRed(row[x]), qGreen(row[x]), qBlue(row[x])))];
            ++bin.count;
            bin.red += static_cast<std::uint64_t>(qRed(row[x]));
            bin.green += static_cast<std::uint64_t>(qGreen(row[x]));
            bin.blue += static_cast<std::uint64_t>(qBlue(row[x]));
        }
    }
    std::vector<TBox> boxes{TBox{{0, 0, 0}, {31, 31, 31}, 0}};
    Shrink(boxes.front(), bins);
    // The loop ends when the room is filled or no box is longer than one bin. Boxes never share
    // bins, because each split gives its two halves disjoint ranges along the cut axis.
    while (static_cast<int>(boxes.size()) < room) {
        // Split first the box whose pixels lie furthest from one colour: many pixels, long side.
        std::sort(boxes.begin(), boxes.end(), [](const TBox &a, const TBox &b) { return Weight(a) > Weight(b); });
        bool split = false;
        for (TBox &box : boxes) {
            TBox other;
            if (Split(box, other, bins)) {
                boxes.push_back(other);
                split = true;
                break;
            }
        }
        if (!split)
            break;
    }
    std::vector<QRgb> palette;
    for (const TBox &box : boxes)
        if (box.count > 0)
            palette.push_back(Opaque(MeanColour(box, bins)));
    return palette;
}

int Distance(QRgb a, int r, int g, int b)
{
    const int dr = qRed(a) - r;
    const int dg = qGreen(a) - g;
    const int db = qBlue(a) - b;
    return dr * dr + dg * dg + db * db;
}

int Nearest(const std::vector<QRgb> &palette, int r, int g, int b)
{
    int best = 0;
    int bestDistance = Distance(palette[0], r, g, b);
    for (int i = 1; i < static_cast<int>(palette.size()); ++i) {
        const int distance = Distance(palette[static_cast<std::size_t>(i)], r, g, b);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Maps every pixel to the palette, spreading each pixel's error to its unvisited neighbours.
void DiffuseIntoPalette(const QImage &picture, TIndexedPicture &indexed)
{
    // The nearest palette entry of each colour, found once per cell of 6 bits a channel.
    std::vector<std::int16_t> nearestOfCell(1 << 18, -1);
    const int width = picture.width();
    // Errors are kept with an offset of one, entry x + 1 belonging to pixel x, so that the
    // neighbours at x - 1 and x + 1 stay in range. Entries hold sixteenths.
    std::vector<std::array<int, 3>> error(static_cast<std::size_t>(width) + 2);
    std::vector<std::array<int, 3>> nextError(static_cast<std::size_t>(width) + 2);
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        std::fill(nextError.begin(), nextError.end(), std::array<int, 3>{});
        for (int x = 0; x < width; ++x) {
            std::uint8_t &index = indexed.indices[static_cast<std::size_t>(y) * width + x];
            // Transparent pixels neither pick up carried error nor pass any on.
            if (IsTransparent(row[x])) {
                index = static_cast<std::uint8_t>(indexed.transparentIndex);
                continue;
            }
            const std::array<int, 3> &carried = error[static_cast<std::size_t>(x) + 1];
            // The carried error is divided by 16, truncating toward zero, and clamped to a byte
            // before the nearest entry is looked up.
            const int r = std::clamp(qRed(row[x]) + carried[0] / 16, 0, 255);
            const int g = std::clamp(qGreen(row[x]) + carried[1] / 16, 0, 255);
            const int b = std::clamp(qBlue(row[x]) + carried[2] / 16, 0, 255);
            // The cache keys on the top six bits of each channel, so every colour in a cell maps
            // to the entry nearest the first such colour met; -1 marks a cell not yet looked up.
            std::int16_t &nearest = nearestOfCell[static_cast<std::size_t>((r >> 2) << 12 | (g >> 2) << 6 | (b >> 2))];
            if (nearest < 0)
                nearest = static_cast<std::int16_t>(Nearest(indexed.palette, r, g, b));
            index = static_cast<std::uint8_t>(nearest);
            const QRgb chosen = indexed.palette[static_cast<std::size_t>(nearest)];
            const std::array<int, 3> residual{r - qRed(chosen), g - qGreen(chosen), b - qBlue(chosen)};
            for (int c = 0; c < 3; ++c) {
                // Weights of 7 to the right, 3 below left, 5 below and 1 below right sum to 16,
                // which matches the division when the error is picked up.
                error[static_cast<std::size_t>(x) + 2][c] += residual[c] * 7;
                nextError[static_cast<std::size_t>(x)][c] += residual[c] * 3;
                nextError[static_cast<std::size_t>(x) + 1][c] += residual[c] * 5;
                nextError[static_cast<std::size_t>(x) + 2][c] += residual[c];
            }
        }
        // The next row's error becomes this row's, and the old buffer is cleared at the top of the
        // next row.
        std::swap(error, nextError);
    }
}

void MapExactly(const QImage &picture, TIndexedPicture &indexed)
{
    std::unordered_map<QRgb, std::uint8_t> indexOf;
    for (std::size_t i = 0; i < indexed.palette.size(); ++i)
        indexOf.emplace(indexed.palette[i], static_cast<std::uint8_t>(i));
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            indexed.indices[static_cast<std::size_t>(y) * picture.width() + x] =
                IsTransparent(row[x]) ? static_cast<std::uint8_t>(indexed.transparentIndex) : indexOf.at(Opaque(row[x]));
    }
}

bool HasTransparentPixels(const QImage &picture)
{
    // A format without alpha cannot hold a transparent pixel, so its rows are not scanned.
    if (!picture.hasAlphaChannel())
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        if (std::any_of(row, row + picture.width(), IsTransparent))
            return true;
    }
    return false;
}

} // namespace

TIndexedPicture QuantizePicture(const QImage &picture)
{
    // Converted to 32-bit ARGB or RGB so that every row can be read as QRgb values.
    const QImage source = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    TIndexedPicture indexed;
    indexed.width = source.width();
    indexed.height = source.height();
    indexed.indices.resize(static_cast<std::size_t>(source.width()) * static_cast<std::size_t>(source.height()));
    const bool transparent = HasTransparentPixels(source);
    // One entry is kept back for the transparent index when any pixel is transparent.
    const int room = transparent ? maxColours - 1 : maxColours;
    std::optional<std::vector<QRgb>> exactPalette = ExactPalette(source, room);
    const bool exact = exactPalette.has_value();
    indexed.palette = exact ? std::move(*exactPalette) : MedianCutPalette(source, room);
    if (transparent) {
        // The transparent entry comes after all the colours and is stored as opaque black.
        indexed.transparentIndex = static_cast<int>(indexed.palette.size());
        indexed.palette.push_back(0xFF000000u);
    }
    // Only a picture with no pixels reaches this with an empty palette; the black entry keeps
    // index 0 valid.
    if (indexed.palette.empty())
        indexed.palette.push_back(0xFF000000u);
    if (exact)
        MapExactly(source, indexed);
    else
        DiffuseIntoPalette(source, indexed);
    return indexed;
}
