#pragma once

// What our codecs share: bounded reading of untrusted bytes, byte writing, checked allocation
// of decoded pictures, palettes that refuse bad indices, and the error messages.

#include "PictureError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>

#include <string>

namespace CodecSupport {

// A decoded picture holds at most 2^28 pixels: 1 GiB at four bytes a pixel, room for a
// 100-megapixel photo, and a refusal for decompression bombs.
constexpr qint64 MaxPixelCount = qint64(1) << 28;

// The largest side each writer can store.
constexpr int PcxMaxSide = 65534; // rows are an even number of bytes below 65536
constexpr int TgaMaxSide = 65535;
constexpr int PsdMaxSide = 30000;

// "cannot read the PCX picture: the file is truncated"
[[noreturn]] void FailRead(const char *format, const std::string &reason);
[[noreturn]] void FailWrite(const char *format, const std::string &reason);

// Reads numbers and byte runs from untrusted data; reading past the end fails with "the file
// is truncated", so no caller indexes the data itself.
class TByteReader {
public:
    TByteReader(QByteArrayView data, const char *format) : data_(data), format_(format) {}

    qint64 Position() const { return position_; }
    qint64 Remaining() const { return data_.size() - position_; }
    const char *Format() const { return format_; }

    void Skip(qint64 count) { Bytes(count); }
    QByteArrayView Bytes(qint64 count);
    quint8 U8() { return quint8(Bytes(1)[0]); }
    quint16 U16LE();
    quint16 U16BE();
    quint32 U32LE();
    quint32 U32BE();

    // Fails unless at least `count` bytes are left: the cheap check before a large allocation.
    void Require(qint64 count) const;
    [[noreturn]] void Fail(const std::string &reason) const { FailRead(format_, reason); }

private:
    QByteArrayView data_;
    const char *format_;
    qint64 position_ = 0;
};

void AppendU8(QByteArray &out, unsigned value);
void AppendU16LE(QByteArray &out, unsigned value);
void AppendU16BE(QByteArray &out, unsigned value);
void AppendU32LE(QByteArray &out, quint32 value);
void AppendU32BE(QByteArray &out, quint32 value);

// Fails unless width × height is a picture size a reader accepts (1 to MaxPixelCount pixels).
void CheckPictureSize(const char *format, qint64 width, qint64 height);
// A new picture, opaque black, of a size already checked; fails if memory runs out.
QImage NewPicture(const char *format, qint64 width, qint64 height, bool alpha);

// The colour at `index`; an index outside the table means a corrupt file.
QRgb PaletteColour(const char *format, const QList<QRgb> &palette, qint64 index);

// The picture as Format_ARGB32 when it has alpha, else Format_RGB32; fails on an empty picture.
QImage PictureToEncode(const char *format, const QImage &picture);
// The picture as it looks on white paper, as Format_RGB32: for formats without alpha.
QImage OpaquePicture(const char *format, const QImage &picture);

// Fails unless the picture's sides are at most `maxSide`.
void CheckWritableSize(const char *format, const QImage &picture, int maxSide);

} // namespace CodecSupport
