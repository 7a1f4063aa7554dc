/*
 * Helpers for the JPEG tests: a repeatable grainy picture, an encoder that drives libjpeg directly
 * so a test can pick the component count, luma sampling, restart interval and any further setting,
 * libjpeg's own eighth-size decode as a reference, and a catcher for EPictureError messages. The
 * encoder and reference decoder use libjpeg's standard error manager, whose default error exit
 * ends the process instead of throwing.
 */
#include "JpegTestFiles.h"

#include "PictureError.h"
#include "TestPictures.h"

#include <algorithm>
#include <cstdlib>

void PrintTo(const TJpegKind &kind, std::ostream *out)
{
    *out << kind.name;
}

QImage GrainyPhoto(int width, int height)
{
    QImage picture = MakePhotoLike(width, height);
    // The fixed seed gives the same grain, and so the same encoded bytes, on every call.
    std::srand(7);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = std::rand() % 41 - 20;
            // The grain goes into red, out of green and half into blue, clamped to 0 to 255, so
            // colour and not only lightness varies.
            row[x] = qRgb(std::clamp(qRed(row[x]) + grain, 0, 255), std::clamp(qGreen(row[x]) - grain, 0, 255),
                          std::clamp(qBlue(row[x]) + grain / 2, 0, 255));
        }
    }
    return picture;
}

QByteArray EncodeWith(const QImage &picture, const TJpegKind &kind,
                      const std::function<void(jpeg_compress_struct &)> &tweak)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.width());
    info.image_height = static_cast<JDIMENSION>(picture.height());
    // Four input components in BGRX order match Format_RGB32's byte layout on little-endian
    // machines.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    if (kind.components == 1)
        jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    jpeg_set_quality(&info, 90, TRUE);
    // Sampling is set after the defaults and colour space, which reset it; only component 0
    // changes, so luma factors of 2 x 2 with chroma at 1 x 1 give 4:2:0.
    info.comp_info[0].h_samp_factor = kind.lumaH;
    info.comp_info[0].v_samp_factor = kind.lumaV;
    info.restart_in_rows = kind.restartRows;
    // The tweak runs last so it can override any setting made above.
    if (tweak)
        tweak(info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar *>(picture.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    // jpeg_mem_dest allocated the buffer with malloc, so it is freed once copied into the
    // QByteArray.
    std::free(buffer);
    return bytes;
}

QImage LibjpegEighth(const QByteArray &jpeg)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // Scaling by 1/8 rounds the output size up: 333 x 251 decodes to 42 x 32.
    info.scale_num = 1;
    info.scale_denom = 8;
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    QImage picture(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return picture;
}

// Only EPictureError is caught; any other exception passes through, and a decode that succeeds
// yields "no error".
std::string ErrorOf(const std::function<void()> &decode)
{
    try {
        decode();
    } catch (const EPictureError &error) {
        return error.what();
    }
    return "no error";
}
