#include "JpegTwoPartDecode.h"

#include "PictureError.h"

#include <cstdio> // jpeglib.h uses FILE without including its header

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Reading a row's coded data without decoding it takes this share of decoding it in full
// (photos at quality 90: skipping through 24 megapixels costs about 42 ms, decoding them 100 ms).
constexpr double readingShare = 0.45;

// Below this size a second thread costs more than it saves.
constexpr long long minimumTwoPartPixels = 1 << 20;

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the
// part's set-up. Warnings (a corrupt stretch decodes as grey) leave the picture usable, except
// running out of data, after which the rest of the picture is not what the file should hold.
struct TErrors {
    jpeg_error_mgr manager; // first, so that libjpeg's pointer to it also points to this
    std::jmp_buf fatal;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

[[noreturn]] void JumpOnError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<TErrors *>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->fatal, 1);
}

void NoteWarning(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<TErrors *>(info->err)->truncated = true;
}

// One thread's share of the picture: the rows [firstRow, endRow), and how reading it went.
struct TPart {
    const unsigned char *data;
    unsigned long size;
    uchar *bits;
    qsizetype bytesPerLine;
    JDIMENSION width;
    JDIMENSION height;
    JDIMENSION firstRow;
    JDIMENSION endRow;
    bool failed = false;
    bool truncated = false;
    char message[JMSG_LENGTH_MAX] = {};
};

void ReadRows(jpeg_decompress_struct &info, TPart &part)
{
    if (part.firstRow > 0)
        jpeg_skip_scanlines(&info, part.firstRow);
    constexpr int rowsPerCall = 8;
    JSAMPROW rows[rowsPerCall];
    while (info.output_scanline < part.endRow) {
        const int count = static_cast<int>(std::min<JDIMENSION>(rowsPerCall, part.endRow - info.output_scanline));
        for (int i = 0; i < count; ++i)
            rows[i] = part.bits + (info.output_scanline + static_cast<JDIMENSION>(i)) * part.bytesPerLine;
        jpeg_read_scanlines(&info, rows, static_cast<JDIMENSION>(count));
    }
}

// Nothing here may own a resource that a jump from libjpeg would leak.
void DecodePart(TPart &part)
{
    jpeg_decompress_struct info;
    TErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    errors.manager.emit_message = NoteWarning;
    errors.truncated = false;
    if (setjmp(errors.fatal)) {
        jpeg_destroy_decompress(&info);
        part.failed = true;
        std::memcpy(part.message, errors.message, sizeof part.message);
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, part.data, part.size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    // The picture was made for the frame the header reader saw; never write past it.
    if (info.output_width != part.width || info.output_height != part.height || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        part.failed = true;
        std::snprintf(part.message, sizeof part.message, "the frame is not the size its header gave");
        return;
    }
    ReadRows(info, part);
    // The part that reaches the end reads on to the end-of-picture marker, as a whole decode does.
    if (part.endRow == part.height)
        jpeg_finish_decompress(&info);
    part.truncated = errors.truncated;
    jpeg_destroy_decompress(&info);
}

void Check(const TPart &part)
{
    if (part.failed)
        throw EPictureError("the JPEG data is corrupt (" + std::string(part.message) + ")");
}

} // namespace

void DecodeJpegInTwoParts(QByteArrayView data, QImage &picture, int splitRow)
{
    TPart upper{reinterpret_cast<const unsigned char *>(data.data()), static_cast<unsigned long>(data.size()),
                picture.bits(), picture.bytesPerLine(), static_cast<JDIMENSION>(picture.width()),
                static_cast<JDIMENSION>(picture.height()), 0,
                static_cast<JDIMENSION>(std::clamp(splitRow, 0, picture.height()))};
    TPart lower = upper;
    lower.firstRow = upper.endRow;
    lower.endRow = upper.height;
    std::thread lowerThread(DecodePart, std::ref(lower));
    DecodePart(upper);
    lowerThread.join();
    Check(upper);
    Check(lower);
    if (upper.truncated || lower.truncated)
        throw EPictureError("the JPEG file is truncated");
}

int BalancedSplitRow(int height)
{
    // The upper part decodes k rows; the lower one reads k rows and decodes the other h - k:
    // k = r k + (h - k) gives k = h / (2 - r).
    return static_cast<int>(height / (2.0 - readingShare));
}

bool WorthDecodingInTwoParts(int width, int height)
{
    return static_cast<long long>(width) * height >= minimumTwoPartPixels && std::thread::hardware_concurrency() >= 2;
}
