#pragma once

// Run-length coding shared by the writers: the packet split of Targa and PackBits, and
// PackBits itself (PSD rows, PostScript's RunLengthDecode filter).

#include "codecs/CodecSupport.h"

#include <QByteArray>
#include <QByteArrayView>

namespace CodecSupport {

// Longest packet of either kind.
constexpr qsizetype MaxPacketLength = 128;

// Splits items 0 to count - 1 into packets of at most 128 items, in order: a run of two or more
// equal items goes to run(first, length), everything else to literal(first, length).
// equal(i, j) says whether items i and j are equal.
template <typename Equal, typename Run, typename Literal>
void SplitIntoPackets(qsizetype count, Equal equal, Run run, Literal literal)
{
    const auto runLength = [&](qsizetype first, qsizetype limit) {
        qsizetype length = 1;
        while (length < limit && first + length < count && equal(first, first + length))
            ++length;
        return length;
    };
    qsizetype first = 0;
    while (first < count) {
        const qsizetype length = runLength(first, MaxPacketLength);
        if (length >= 2) {
            run(first, length);
            first += length;
            continue;
        }
        // A literal ends where a run of three begins: a run of two costs as much inside it.
        qsizetype end = first + 1;
        while (end < count && end - first < MaxPacketLength && runLength(end, 3) < 3)
            ++end;
        literal(first, end - first);
        first = end;
    }
}

// Appends `bytes` PackBits-coded: a header n of 0 to 127 is followed by n + 1 literal bytes,
// a header of -1 to -127 by one byte repeated 1 - n times.
void AppendPackBits(QByteArray &out, QByteArrayView bytes);

// Unpacks PackBits data into exactly `size` bytes at `out`. A run past `size` or data that ends
// early fails through the reader.
void UnpackBits(TByteReader &packed, uchar *out, qsizetype size);

// The fewest bytes PackBits can code `size` bytes in: the bound a reader checks before it
// allocates.
qint64 MinimumPackBitsSize(qint64 size);

} // namespace CodecSupport
