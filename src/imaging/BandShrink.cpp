#include "BandShrink.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int MaximumBlockPixels = 257; // 257 * 255 = 65535, the largest sum of 16 bits
constexpr uint32_t AlphaOpaque = 0xFF000000u;

// Where block i of size blocks over length pixels begins.
int BlockEdge(int i, int length, int blocks)
{
    return int(qint64(i) * length / blocks);
}

std::vector<int> BlockEdges(int length, int blocks)
{
    std::vector<int> edges(size_t(blocks) + 1);
    for (int i = 0; i <= blocks; ++i)
        edges[size_t(i)] = BlockEdge(i, length, blocks);
    return edges;
}

// Column sums: four 16-bit sums a column, of its bytes channel by channel (blue, green, red,
// alpha as they lie in memory).
typedef uint16_t TChannelSums __attribute__((vector_size(8)));

// Blocks of columns are written and averaged a strip at a time, so that the strip's pixels stay
// in the nearest cache between writing and summing, and its column sums between summing and
// averaging. Strips of whole blocks some 96 pixels wide (six cache lines of each row) measured
// fastest: strips of 340 pixels made a 24 MP pass writing into another picture 15% slower, and
// narrower ones pay more for the calls than they save.
constexpr int StripPixels = 96;
// Blocks are at least two pixels wide.
constexpr int MostBlocksPerStrip = StripPixels / 2;

// sums becomes the column sums of columns left..right over rows first..end of from.
__attribute__((target_clones("avx2", "default")))
void SumColumns(const TConstPixelRows &from, int first, int end, int left, int right, uint16_t *sums)
{
    const size_t bytes = size_t(right - left) * 4;
    const auto rowBytes = [&](int y) { return reinterpret_cast<const uint8_t *>(from.Row(y) + left); };
    const uint8_t *top = rowBytes(first);
    for (size_t i = 0; i < bytes; ++i)
        sums[i] = top[i];
    for (int y = first + 1; y < end; ++y) {
        const uint8_t *row = rowBytes(y);
        for (size_t i = 0; i < bytes; ++i)
            sums[i] = uint16_t(sums[i] + row[i]);
    }
}

inline TChannelSums ColumnSums(const uint16_t *sums, int column)
{
    TChannelSums channels;
    std::memcpy(&channels, sums + 4 * column, sizeof channels);
    return channels;
}

// Per block of a shrunk row, four times (once a channel) the inverse of its pixel count when it
// spans rows rows.
std::vector<float> InverseCounts(const std::vector<int> &columnEdges, int rows)
{
    std::vector<float> inverses;
    inverses.reserve(4 * (columnEdges.size() - 1));
    for (size_t i = 0; i + 1 < columnEdges.size(); ++i)
        inverses.insert(inverses.end(), 4, 1.0f / float(rows * (columnEdges[i + 1] - columnEdges[i])));
    return inverses;
}

// The channel sums of blocks firstBlock..endBlock, four a block as the column sums lie, from
// the column sums of their columns (sums starting at the first block's first column). Blocks are
// shortest or shortest + 1 columns wide; the last column of a wider block is added under a mask
// rather than by a branch, whose pattern across blocks could not be foreseen.
__attribute__((target_clones("avx2", "default")))
void SumBlocks(const uint16_t *sums, const std::vector<int> &columnEdges, int firstBlock, int endBlock,
               uint16_t *blockSums)
{
    const int left = columnEdges[size_t(firstBlock)];
    const int shortest = (columnEdges.back() - columnEdges.front()) / (int(columnEdges.size()) - 1);
    for (int i = firstBlock; i < endBlock; ++i) {
        const int first = columnEdges[size_t(i)] - left;
        const int end = columnEdges[size_t(i) + 1] - left;
        TChannelSums block = ColumnSums(sums, end - 1);
        for (int x = first; x < first + shortest - 1; ++x)
            block += ColumnSums(sums, x);
        block += ColumnSums(sums, first + shortest - 1) & uint16_t(-int(end - first > shortest));
        std::memcpy(blockSums + 4 * (i - firstBlock), &block, sizeof block);
    }
}

// Each of count channel sums times its inverse count, rounded to the nearest byte; apart from the
// summing, so that this loop vectorises across blocks.
__attribute__((target_clones("avx2", "default")))
void DivideSums(const uint16_t *sums, const float *inverses, int count, uint8_t *means)
{
    for (int i = 0; i < count; ++i)
        means[i] = uint8_t(int(float(sums[i]) * inverses[i] + 0.5f));
}

// One row of the shrunk copy from rows first..end of from, written strip by strip by writePart
// just before the strip is summed.
void ShrinkRows(const TConstPixelRows &from, int first, int end, const std::vector<int> &columnEdges,
                const std::vector<float> &inverses, std::vector<uint16_t> &sums, uint32_t *to,
                const TWritePart &writePart)
{
    const int blocks = int(columnEdges.size()) - 1;
    const int blocksPerStrip = std::clamp(StripPixels * blocks / columnEdges.back(), 1, MostBlocksPerStrip);
    uint16_t blockSums[4 * MostBlocksPerStrip];
    for (int firstBlock = 0; firstBlock < blocks; firstBlock += blocksPerStrip) {
        const int endBlock = std::min(blocks, firstBlock + blocksPerStrip);
        const int left = columnEdges[size_t(firstBlock)];
        const int right = columnEdges[size_t(endBlock)];
        sums.resize(size_t(right - left) * 4);
        writePart(first, end, left, right);
        SumColumns(from, first, end, left, right, sums.data());
        SumBlocks(sums.data(), columnEdges, firstBlock, endBlock, blockSums);
        DivideSums(blockSums, inverses.data() + 4 * firstBlock, 4 * (endBlock - firstBlock),
                   reinterpret_cast<uint8_t *>(to + firstBlock));
    }
    for (int i = 0; i < blocks; ++i)
        to[i] |= AlphaOpaque;
}

} // namespace

bool CanShrinkInBands(QSize from, QSize to)
{
    if (to.isEmpty() || from.width() < 2 * to.width() || from.height() < 2 * to.height())
        return false;
    const auto largestBlock = [](int length, int blocks) { return (length + blocks - 1) / blocks; };
    return qint64(largestBlock(from.width(), to.width())) * largestBlock(from.height(), to.height()) <=
           MaximumBlockPixels;
}

void ForEachRowBandShrinking(const TConstPixelRows &written, const TPixelRows &shrunk, const TWritePart &writePart)
{
    const std::vector<int> rowEdges = BlockEdges(written.height, shrunk.height);
    const std::vector<int> columnEdges = BlockEdges(written.width, shrunk.width);
    const qint64 pixelsPerShrunkRow = qint64(written.width) * written.height / shrunk.height;
    const int shortestRows = written.height / shrunk.height;
    const std::vector<float> inverses[2] = {InverseCounts(columnEdges, shortestRows),
                                            InverseCounts(columnEdges, shortestRows + 1)};
    ForEachRowBand(shrunk.height, pixelsPerShrunkRow, [&](int firstBlock, int endBlock) {
        std::vector<uint16_t> sums;
        for (int block = firstBlock; block < endBlock; ++block) {
            const int first = rowEdges[size_t(block)];
            const int end = rowEdges[size_t(block) + 1];
            ShrinkRows(written, first, end, columnEdges, inverses[end - first - shortestRows], sums, shrunk.Row(block),
                       writePart);
        }
    });
}
