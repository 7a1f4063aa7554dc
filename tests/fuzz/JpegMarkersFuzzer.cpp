// The walk over a JPEG file's markers that loading and thumbnails make before any pixel is
// decoded: the frame header and quality, the Exif orientation and thumbnail, and the reduced
// decode they lead to; for small pictures the full decode in two parts that large ones get; and
// the eighth-size picture from the blocks' DC terms, on one thread and on two.
// Bad input is refused with an EPictureError and nothing else; what is accepted agrees with
// itself.
#include "JpegCodec.h"
#include "JpegEighth.h"
#include "JpegOnTwoCores.h"
#include "PictureError.h"
#include "PictureMetadata.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// A picture decoded in two parts is the one decoded on one thread, wherever the parts meet.
void CheckTwoParts(QByteArrayView bytes, const TJpegInfo &info)
{
    if (qint64(info.width) * info.height > 256 * 256)
        return;
    QImage oneThread;
    QImage twoParts(info.width, info.height, QImage::Format_RGB32);
    try {
        oneThread = DecodeJpeg(bytes);
        DecodeJpegInTwoParts(bytes, twoParts, info.height / 2);
    } catch (const EPictureError &) {
        return;
    }
    Require(twoParts == oneThread);
}

// The eighth-size picture from the DC terms is the same wherever the second thread starts
// reading, and is the size the frame header gives.
void CheckEighth(QByteArrayView bytes, const TJpegInfo &info)
{
    const QImage oneThread = DecodeJpegEighth(bytes, 0.0);
    for (const double at : {0.3, 0.5}) {
        const QImage split = DecodeJpegEighth(bytes, at);
        Require(split.isNull() || split == oneThread);
        Require(!oneThread.isNull() || split.isNull());
    }
    Require(oneThread.isNull() || oneThread.size() == QSize((info.width + 7) / 8, (info.height + 7) / 8));
}

// The frame header read from the markers is the one the decoder works from.
void CheckMarkers(QByteArrayView bytes)
{
    TJpegInfo info;
    try {
        info = ReadJpegInfo(bytes);
    } catch (const EPictureError &) {
        return;
    }
    Require(info.quality >= 0 && info.quality <= 100);
    CheckEighth(bytes, info);
    QImage reduced;
    try {
        reduced = DecodeJpeg(bytes, QSize(1, 1));
    } catch (const EPictureError &) {
        return;
    }
    Require(reduced.format() == QImage::Format_RGB32);
    Require(reduced.width() == (info.width + 7) / 8 && reduced.height() == (info.height + 7) / 8);
    CheckTwoParts(bytes, info);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    CheckMarkers(bytes);
    const auto metadata = ReadPictureMetadata(bytes);
    const int orientation = MetadataOrientation(metadata.get());
    Require(orientation >= 1 && orientation <= 8);
    const QByteArray thumbnail = MetadataThumbnail(metadata.get());
    if (!thumbnail.isEmpty())
        CheckMarkers(thumbnail);
    return 0;
}
