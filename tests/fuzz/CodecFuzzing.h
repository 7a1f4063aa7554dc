#pragma once

// The check every codec fuzzer makes. A reader refuses bad input with an EPictureError and
// nothing else; a picture it accepts agrees with its header, and comes back unchanged from being
// written and read again (on white, for formats without alpha).

#include "codecs/CodecSupport.h"
#include "codecs/Codecs.h"

#include <cstdint>
#include <cstdlib>

struct TFuzzedCodec {
    TPictureHeader (*readHeader)(QByteArrayView);
    QImage (*decode)(QByteArrayView);
    QByteArray (*encode)(const QImage &);
    bool holdsAlpha;
    int maxSide; // the largest side the writer stores
};

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

inline int FuzzCodec(const TFuzzedCodec &codec, const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    QImage picture;
    try {
        picture = codec.decode(bytes);
    } catch (const EPictureError &) {
        return 0;
    }
    Require(picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32);
    const TPictureHeader header = codec.readHeader(bytes);
    Require(header.width == picture.width() && header.height == picture.height());
    if (picture.width() > codec.maxSide || picture.height() > codec.maxSide)
        return 0;
    const QImage expected = codec.holdsAlpha ? picture : CodecSupport::OpaquePicture("", picture);
    Require(codec.decode(codec.encode(picture)) == expected);
    return 0;
}
