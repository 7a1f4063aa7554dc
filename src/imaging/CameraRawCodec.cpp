/*
 * Reads camera raw files through LibRaw. Each entry point opens the bytes into a LibRaw object and
 * checks its picture size before doing anything else with it. When a minimum size is given,
 * decoding first tries the embedded preview and turns it upright from LibRaw's flip. Otherwise it
 * unpacks and develops the sensor data, at half size when that still meets the minimum. Both paths
 * end in FromBitmap or the JPEG decoder, and TProcessed frees LibRaw's processed images through
 * dcraw_clear_mem.
 */
#include "CameraRawCodec.h"

#include "JpegCodec.h"
#include "Orientation.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <libraw/libraw.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using TProcessed = std::unique_ptr<libraw_processed_image_t, decltype(&LibRaw::dcraw_clear_mem)>;

// Turns any LibRaw result other than success into an EPictureError that names the step and carries
// LibRaw's own message.
void Check(int result, const char *what)
{
    if (result != LIBRAW_SUCCESS)
        throw EPictureError(std::string(what) + " (" + libraw_strerror(result) + ")");
}

std::unique_ptr<LibRaw> OpenRaw(QByteArrayView data)
{
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    Check(raw->open_buffer(const_cast<char *>(data.data()), static_cast<size_t>(data.size())),
          "the file is not a camera raw file LibRaw can read");
    // The size is checked straight after opening, so an oversized sensor picture is refused before
    // any of its data is unpacked or developed.
    CheckPictureSize(raw->imgdata.sizes.width, raw->imgdata.sizes.height);
    return raw;
}

// LibRaw's flip (0, 3 = 180 degrees, 5 = 90 counter-clockwise, 6 = 90 clockwise) as an
// orientation tag value.
int OrientationOfFlip(int flip)
{
    switch (flip) {
    case 3: return 3;
    case 5: return 8;
    case 6: return 6;
    default: return 1;
    }
}

QImage FromBitmap(const libraw_processed_image_t &bitmap)
{
    // Only 8-bit bitmaps with three channels or one grey channel are copied. source steps colors
    // bytes a pixel with no row padding, and a grey byte is repeated into red, green and blue.
    if (bitmap.type != LIBRAW_IMAGE_BITMAP || bitmap.bits != 8 || (bitmap.colors != 3 && bitmap.colors != 1))
        throw EPictureError("the camera raw file gave an unexpected picture layout");
    QImage picture = AllocatePicture(bitmap.width, bitmap.height, QImage::Format_RGB32);
    const unsigned char *source = bitmap.data;
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x, source += bitmap.colors)
            row[x] = bitmap.colors == 3 ? qRgb(source[0], source[1], source[2]) : qRgb(source[0], source[0], source[0]);
    }
    return picture;
}

// The embedded preview when it is large enough, else a null picture.
QImage EmbeddedPreview(LibRaw &raw, QSize minimumSize)
{
    const libraw_thumbnail_t &thumbnail = raw.imgdata.thumbnail;
    // The thumbnail's stated size is tested first, so a preview too small to serve is never
    // unpacked. Every failure here returns null, so that the caller develops the raw data instead.
    if (thumbnail.twidth < minimumSize.width() || thumbnail.theight < minimumSize.height() ||
        raw.unpack_thumb() != LIBRAW_SUCCESS)
        return {};
    int result = 0;
    TProcessed preview(raw.dcraw_make_mem_thumb(&result), &LibRaw::dcraw_clear_mem);
    if (!preview)
        return {};
    try {
        QImage picture = preview->type == LIBRAW_IMAGE_JPEG
                             ? DecodeJpeg(QByteArrayView(reinterpret_cast<const char *>(preview->data),
                                                         static_cast<qsizetype>(preview->data_size)),
                                          minimumSize)
                             : FromBitmap(*preview);
        return OrientPicture(picture, OrientationOfFlip(raw.imgdata.sizes.flip));
    } catch (const EPictureError &) {
        return {};
    }
}

QImage Develop(LibRaw &raw, bool halfSize)
{
    // These parameters are set before unpack and dcraw_process, which read them: camera white
    // balance, 8 bits a channel, and half_size, which halves each side.
    raw.imgdata.params.use_camera_wb = 1;
    raw.imgdata.params.output_bps = 8;
    raw.imgdata.params.half_size = halfSize ? 1 : 0;
    Check(raw.unpack(), "the camera raw data is corrupt or truncated");
    Check(raw.dcraw_process(), "the camera raw data cannot be developed");
    int result = 0;
    TProcessed bitmap(raw.dcraw_make_mem_image(&result), &LibRaw::dcraw_clear_mem);
    if (!bitmap)
        Check(result, "the camera raw picture cannot be made");
    return FromBitmap(*bitmap);
}

} // namespace

TPictureHeader ReadCameraRawHeader(QByteArrayView data)
{
    const std::unique_ptr<LibRaw> raw = OpenRaw(data);
    return {raw->imgdata.sizes.width, raw->imgdata.sizes.height, 24};
}

QImage DecodeCameraRaw(QByteArrayView data, QSize minimumSize)
{
    const std::unique_ptr<LibRaw> raw = OpenRaw(data);
    if (minimumSize.isValid()) {
        QImage preview = EmbeddedPreview(*raw, minimumSize);
        if (!preview.isNull())
            return preview;
    }
    // Example: a 6000 x 4000 sensor with a 2560 x 1440 minimum develops at half size, since 3000
    // and 2000 both reach it; a minimum 3200 pixels wide develops in full.
    const bool halfSize = minimumSize.isValid() && raw->imgdata.sizes.width / 2 >= minimumSize.width() &&
                          raw->imgdata.sizes.height / 2 >= minimumSize.height();
    return Develop(*raw, halfSize);
}
