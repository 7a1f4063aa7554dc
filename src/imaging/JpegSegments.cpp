/*
 * Walks a JPEG's marker segments in order and hands each length-prefixed segment to a visitor,
 * reporting where the walk stopped so a caller can find the coded data after a start of scan.
 */
#include "JpegSegments.h"

qsizetype ForEachJpegSegment(QByteArrayView data, const std::function<bool(int marker, QByteArrayView payload)> &visit)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    const qsizetype size = data.size();
    // Starts past the two start-of-image bytes, which are not checked.
    qsizetype at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) {
            ++at;
            continue;
        }
        const int marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9)
            return -1;
        // TEM and the restart markers carry no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const qsizetype length = bytes[at + 2] << 8 | bytes[at + 3];
        // The length counts its own two bytes, so a value below 2 or one reaching past the end
        // cannot be a segment.
        if (length < 2 || at + 2 + length > size)
            return -1;
        const qsizetype next = at + 2 + length;
        if (!visit(marker, data.sliced(at + 4, length - 2)))
            return next;
        at = next;
    }
    return -1;
}
