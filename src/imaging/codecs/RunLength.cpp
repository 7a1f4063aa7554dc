/*
 * Codes and decodes PackBits. AppendPackBits gives SplitIntoPackets a byte comparison and writes
 * each run or literal packet. UnpackBits reads packets until exactly `size` bytes are filled.
 * MinimumPackBitsSize gives the smallest coded length, which a reader can demand before it
 * allocates.
 */
#include "codecs/RunLength.h"

#include <cstring>

namespace CodecSupport {

void AppendPackBits(QByteArray &out, QByteArrayView bytes)
{
    SplitIntoPackets(
        bytes.size(), [&](qsizetype i, qsizetype j) { return bytes[i] == bytes[j]; },
        [&](qsizetype first, qsizetype length) {
            // A run of 5 bytes gets the header 1 - 5 = -4, which UnpackBits reads as a signed byte
            // and turns back into 1 - (-4) = 5.
            AppendU8(out, unsigned(1 - length));
            out.append(bytes[first]);
        },
        [&](qsizetype first, qsizetype length) {
            AppendU8(out, unsigned(length - 1));
            out.append(bytes.sliced(first, length));
        });
}

void UnpackBits(TByteReader &packed, uchar *out, qsizetype size)
{
    qsizetype at = 0;
    while (at < size) {
        const int header = qint8(packed.U8());
        if (header == -128)
            continue; // a no-op by the format's definition
        const qsizetype length = header >= 0 ? header + 1 : 1 - header;
        if (length > size - at)
            packed.Fail("a run goes past the end of a row");
        if (header >= 0)
            std::memcpy(out + at, packed.Bytes(length).data(), size_t(length));
        else
            std::memset(out + at, packed.U8(), size_t(length));
        at += length;
    }
}

qint64 MinimumPackBitsSize(qint64 size)
{
    // Each packet covers at most 128 bytes and costs at least 2, so 300 bytes need at least 3
    // packets, which is 6 bytes.
    return (size + MaxPacketLength - 1) / MaxPacketLength * 2;
}

} // namespace CodecSupport
