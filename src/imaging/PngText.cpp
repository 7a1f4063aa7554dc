/*
 * Collects the key and value of each text chunk in a PNG file, stopping at the first image data.
 * ReadPngText frames each chunk and hands its type and data to AddText. AddText splits the fields
 * at NUL bytes and calls Inflate for compressed values. A later chunk with the same key replaces
 * an earlier one.
 */
#include "PngText.h"

#include <QtEndian>

#include <zlib.h>

namespace {

constexpr QByteArrayView Signature("\x89PNG\r\n\x1a\n", 8);
// Text values are short; a larger one is not a thumbnail's and is not inflated past this.
constexpr qsizetype MaxInflated = 64 * 1024;

// Inflates in one call into a buffer of MaxInflated bytes. A value that would grow past that, or
// data zlib rejects, yields an empty array, which is still stored under its key.
QByteArray Inflate(QByteArrayView compressed)
{
    QByteArray inflated(MaxInflated, Qt::Uninitialized);
    uLongf size = static_cast<uLongf>(inflated.size());
    if (uncompress(reinterpret_cast<Bytef *>(inflated.data()), &size, reinterpret_cast<const Bytef *>(compressed.data()),
                   static_cast<uLong>(compressed.size()))
        != Z_OK)
        return {};
    inflated.truncate(static_cast<qsizetype>(size));
    return inflated;
}

// The text after the NUL that ends the field starting at `at`, or none.
qsizetype AfterField(QByteArrayView data, qsizetype at)
{
    const qsizetype end = data.indexOf('\0', at);
    return end < 0 ? -1 : end + 1;
}

void AddText(QHash<QByteArray, QByteArray> &texts, QByteArrayView type, QByteArrayView data)
{
    const qsizetype valueAt = AfterField(data, 0);
    if (valueAt <= 0)
        return;
    const QByteArray key = data.first(valueAt - 1).toByteArray();
    if (type == "tEXt") {
        texts.insert(key, data.sliced(valueAt).toByteArray());
    } else if (type == "zTXt" && valueAt < data.size() && data[valueAt] == 0) {
        texts.insert(key, Inflate(data.sliced(valueAt + 1)));
    } else if (type == "iTXt" && valueAt + 2 <= data.size()) {
        // In an iTXt chunk, a compression flag and a method byte follow the keyword. Then come the
        // NUL-ended language tag and the NUL-ended translated keyword, and only after them the
        // text.
        const bool compressed = data[valueAt] != 0;
        const qsizetype translatedAt = AfterField(data, valueAt + 2);
        const qsizetype textAt = translatedAt < 0 ? -1 : AfterField(data, translatedAt);
        if (textAt < 0)
            return;
        texts.insert(key, compressed ? Inflate(data.sliced(textAt)) : data.sliced(textAt).toByteArray());
    }
}

} // namespace

QHash<QByteArray, QByteArray> ReadPngText(QByteArrayView png)
{
    QHash<QByteArray, QByteArray> texts;
    if (!png.startsWith(Signature))
        return texts;
    // Each chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte CRC, so it
    // takes 12 bytes besides its data. A chunk of length 10 at offset 8 puts the next one at 30.
    for (qsizetype at = Signature.size(); at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.data() + at);
        if (length > static_cast<quint64>(png.size() - at - 12))
            break;
        const QByteArrayView type = png.sliced(at + 4, 4);
        if (type == "IDAT")
            break;
        AddText(texts, type, png.sliced(at + 8, length));
        at += 12 + static_cast<qsizetype>(length);
    }
    return texts;
}
