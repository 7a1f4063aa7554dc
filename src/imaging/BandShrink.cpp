#include "BandShrink.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int MaximumBlockPixels = 257; // 257 * 255 = 65535, the largest sum of 16 bits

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
typedef int32_t TChannelInts __attribute__((vector_size(16)));
typedef float TChannels __attribute__((vector_size(16)));

// Blocks of columns are averaged a strip at a time, so that the strip's column sums stay in the
// first-level cache between summing and averaging.
constexpr int BlocksPerStrip = 64;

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

// Pixels firstBlock..endBlock of a row of the shrunk copy from the column sums of their blocks
// (sums starting at the first block's first column), each over rows rows. Blocks are shortest or
// shortest + 1 columns wide; the last column of a wider block is added under a mask rather than
// by a branch, whose pattern across blocks could not be foreseen.
__attribute__((target_clones("avx2", "default")))
void AverageBlocks(const uint16_t *sums, const std::vector<int> &columnEdges, int firstBlock, int endBlock, int rows,
                   uint32_t *to)
{
    const int left = columnEdges[size_t(firstBlock)];
    const int shortest = (columnEdges.back() - columnEdges.front()) / (int(columnEdges.size()) - 1);
    const float inverseShort = 1.0f / float(rows * shortest);
    const float inverseLong = 1.0f / float(rows * (shortest + 1));
    for (int i = firstBlock; i < endBlock; ++i) {
        const int first = columnEdges[size_t(i)] - left;
        const int end = columnEdges[size_t(i) + 1] - left;
        TChannelSums block = ColumnSums(sums, end - 1);
        for (int x = first; x < first + shortest - 1; ++x)
            block += ColumnSums(sums, x);
        const bool wide = end - first > shortest;
        block += ColumnSums(sums, first + shortest - 1) & uint16_t(-int(wide));
        const float inverseCount = wide ? inverseLong : inverseShort;
        const TChannels sum = __builtin_convertvector(__builtin_convertvector(block, TChannelInts), TChannels);
        const TChannelInts mean = __builtin_convertvector(sum * inverseCount + 0.5f, TChannelInts);
        to[i] = 0xFF000000u | uint32_t(mean[2]) << 16 | uint32_t(mean[1]) << 8 | uint32_t(mean[0]);
    }
}

// One row of the shrunk copy from rows first..end of from.
void ShrinkRows(const TConstPixelRows &from, int first, int end, const std::vector<int> &columnEdges,
                std::vector<uint16_t> &sums, uint32_t *to)
{
    const int blocks = int(columnEdges.size()) - 1;
    for (int firstBlock = 0; firstBlock < blocks; firstBlock += BlocksPerStrip) {
        const int endBlock = std::min(blocks, firstBlock + BlocksPerStrip);
        const int left = columnEdges[size_t(firstBlock)];
        const int right = columnEdges[size_t(endBlock)];
        sums.resize(size_t(right - left) * 4);
        SumColumns(from, first, end, left, right, sums.data());
        AverageBlocks(sums.data(), columnEdges, firstBlock, endBlock, end - first, to);
    }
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

void ForEachRowBandShrinking(const TConstPixelRows &written, const TPixelRows &shrunk,
                             const std::function<void(int, int)> &writeRows)
{
    const std::vector<int> rowEdges = BlockEdges(written.height, shrunk.height);
    const std::vector<int> columnEdges = BlockEdges(written.width, shrunk.width);
    const qint64 pixelsPerShrunkRow = qint64(written.width) * written.height / shrunk.height;
    ForEachRowBand(shrunk.height, pixelsPerShrunkRow, [&](int firstBlock, int endBlock) {
        std::vector<uint16_t> sums;
        for (int block = firstBlock; block < endBlock; ++block) {
            const int first = rowEdges[size_t(block)];
            const int end = rowEdges[size_t(block) + 1];
            writeRows(first, end);
            ShrinkRows(written, first, end, columnEdges, sums, shrunk.Row(block));
        }
    });
}
