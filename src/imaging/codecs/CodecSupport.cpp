/*
 * Helpers for reading and writing picture files. FailRead and FailWrite throw EPictureError with a
 * prefix naming the format and the direction. TByteReader reads little- and big-endian fields
 * after checking that enough bytes remain, and the Append functions write the same fields. The
 * size checks and conversions bring pictures into RGB32 or ARGB32 before pixels are decoded into
 * them or encoded from them.
 */
#include "codecs/CodecSupport.h"

#include <QtEndian>

namespace CodecSupport {

void FailRead(const char *format, const std::string &reason)
{
    throw EPictureError("cannot read the " + std::string(format) + " picture: " + reason);
}

void FailWrite(const char *format, const std::string &reason)
{
    throw EPictureError("cannot write the " + std::string(format) + " picture: " + reason);
}

void TByteReader::Require(qint64 count) const
{
    // A negative count is rejected as well as one past the end, so Bytes never slices outside the
    // data.
    if (count < 0 || count > Remaining())
        Fail("the file is truncated");
}

QByteArrayView TByteReader::Bytes(qint64 count)
{
    Require(count);
    const QByteArrayView bytes = data_.sliced(position_, count);
    position_ += count;
    return bytes;
}

quint16 TByteReader::U16LE()
{
    // Bytes checks that 2 bytes remain before they are decoded.
    return qFromLittleEndian<quint16>(Bytes(2).data());
}

quint16 TByteReader::U16BE()
{
    return qFromBigEndian<quint16>(Bytes(2).data());
}

quint32 TByteReader::U32LE()
{
    return qFromLittleEndian<quint32>(Bytes(4).data());
}

quint32 TByteReader::U32BE()
{
    return qFromBigEndian<quint32>(Bytes(4).data());
}

void AppendU8(QByteArray &out, unsigned value)
{
    // Only the low 8 bits are kept: 0x1234 appends 0x34.
    out.append(char(value & 0xFF));
}

void AppendU16LE(QByteArray &out, unsigned value)
{
    // 0x1234 appends 34 12.
    AppendU8(out, value);
    AppendU8(out, value >> 8);
}

void AppendU16BE(QByteArray &out, unsigned value)
{
    // 0x1234 appends 12 34.
    AppendU8(out, value >> 8);
    AppendU8(out, value);
}

void AppendU32LE(QByteArray &out, quint32 value)
{
    // 0x12345678 appends 78 56 34 12; the big-endian form appends 12 34 56 78.
    AppendU16LE(out, value & 0xFFFF);
    AppendU16LE(out, value >> 16);
}

void AppendU32BE(QByteArray &out, quint32 value)
{
    AppendU16BE(out, value >> 16);
    AppendU16BE(out, value & 0xFFFF);
}

void CheckPictureSize(const char *format, qint64 width, qint64 height)
{
    // Zero or negative sides are refused before the size limit is checked.
    if (width < 1 || height < 1)
        FailRead(format, "the picture has no pixels");
    // Each side is checked first so that the product cannot overflow.
    if (width > MaxPixelCount || height > MaxPixelCount || width * height > MaxPixelCount)
        FailRead(format, "the picture is too large (" + std::to_string(width) + " x "
                             + std::to_string(height) + " pixels)");
}

QImage NewPicture(const char *format, qint64 width, qint64 height, bool alpha)
{
    CheckPictureSize(format, width, height);
    QImage picture(int(width), int(height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // QImage is null when its pixels could not be allocated.
    if (picture.isNull())
        FailRead(format, "there is not enough memory for the picture");
    // Pixels that a decoder does not set stay opaque black instead of undefined.
    picture.fill(qRgba(0, 0, 0, 255));
    return picture;
}

QRgb PaletteColour(const char *format, const QList<QRgb> &palette, qint64 index)
{
    // Palette indexes come from the file, so each one is checked before use.
    if (index < 0 || index >= palette.size())
        FailRead(format, "a palette index is out of range");
    return palette[index];
}

QImage PictureToEncode(const char *format, const QImage &picture)
{
    if (picture.isNull())
        FailWrite(format, "the picture is empty");
    // ARGB32 only when the picture has an alpha channel, so opaque pictures become RGB32.
    const QImage converted = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (converted.isNull())
        FailWrite(format, "there is not enough memory for the picture");
    return converted;
}

namespace {

int OverWhite(int channel, int alpha)
{
    // Blends the channel over white with rounding: alpha 255 keeps it, alpha 0 gives 255, and
    // channel 0 at alpha 128 gives (32385 + 127) / 255 = 127.
    return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
}

} // namespace

QImage OpaquePicture(const char *format, const QImage &picture)
{
    const QImage source = PictureToEncode(format, picture);
    // A picture without an alpha channel comes back unchanged.
    if (source.format() == QImage::Format_RGB32)
        return source;
    QImage opaque(source.size(), QImage::Format_RGB32);
    if (opaque.isNull())
        FailWrite(format, "there is not enough memory for the picture");
    for (int y = 0; y < source.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(opaque.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            out[x] = qRgb(OverWhite(qRed(in[x]), alpha), OverWhite(qGreen(in[x]), alpha),
                          OverWhite(qBlue(in[x]), alpha));
        }
    }
    return opaque;
}

void CheckWritableSize(const char *format, const QImage &picture, int maxSide)
{
    // Either side over maxSide fails, whatever the other side is.
    if (picture.width() > maxSide || picture.height() > maxSide)
        FailWrite(format, "the picture is larger than " + std::to_string(maxSide) + " x "
                              + std::to_string(maxSide) + " pixels");
}

} // namespace CodecSupport
