#include "JpegOnTwoCores.h"

#include "BandPipeline.h"
#include "PictureError.h"

#include <cstdio> // jpeglib.h uses FILE without including its header

#include <jerror.h>
#include <jpeglib.h>

#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

// Reading a row's coded data without decoding it takes this share of decoding it in full
// (photos at quality 90: skipping through 24 megapixels costs about 42 ms, decoding them 100 ms).
constexpr double readingShare = 0.45;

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

// A failure of our own, reported as libjpeg's are.
[[noreturn]] void FailWith(TErrors &errors, const char *message)
{
    std::snprintf(errors.message, sizeof errors.message, "%s", message);
    std::longjmp(errors.fatal, 1);
}

jpeg_error_mgr *InstallErrors(TErrors &errors)
{
    jpeg_error_mgr *manager = jpeg_std_error(&errors.manager);
    manager->error_exit = JumpOnError;
    manager->emit_message = NoteWarning;
    errors.truncated = false;
    return manager;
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
    // Here rather than in DecodePart, whose own variables a jump from libjpeg leaves undefined.
    jpeg_decompress_struct info{};
    TErrors errors{};
    bool failed = false;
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
    jpeg_decompress_struct &info = part.info;
    info.err = InstallErrors(part.errors);
    if (setjmp(part.errors.fatal)) {
        jpeg_destroy_decompress(&part.info);
        part.failed = true;
        return;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, part.data, part.size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    // The picture was made for the frame the header reader saw; never write past it.
    if (info.output_width != part.width || info.output_height != part.height || info.output_components != 4)
        FailWith(part.errors, "the frame is not the size its header gave");
    ReadRows(info, part);
    // The part that reaches the end reads on to the end-of-picture marker, as a whole decode does.
    if (part.endRow == part.height)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

void Check(const TPart &part)
{
    if (part.failed)
        throw EPictureError("the JPEG data is corrupt (" + std::string(part.errors.message) + ")");
}

// ---- encoding ----

// The 4:2:0 layout of an encode: luma at full size, the two chroma planes at half size. libjpeg
// reads each plane in whole 8 x 8 blocks and whole rows of MCUs (16 x 16 luma samples). Past the
// picture's right edge its last pixel repeats out to a whole MCU, as libjpeg itself extends a row
// before converting it; past its bottom each plane's last row repeats. The planes hold a few
// bands at a time, reused in turn, so that they stay in the cache.
struct TPlaneLayout {
    int width;        // samples a row, whole MCUs
    int height;       // rows the colour conversion writes: the picture's height rounded up to even
    int rows;         // rows libjpeg reads: whole MCUs
    int ringRows;     // rows held at a time
    qsizetype stride;
    qsizetype offset; // of the plane's first sample in the shared buffer
};

constexpr int mcuSize = 16;

// Even the last band ends on an MCU boundary or the picture's bottom.
constexpr int bandRows = 8 * mcuSize;
constexpr int ringRows = 4 * bandRows;

int WholeMcus(int samples)
{
    return (samples + mcuSize - 1) / mcuSize * mcuSize;
}

class TYccPlanes {
public:
    explicit TYccPlanes(QSize size)
    {
        qsizetype offset = 0;
        for (int plane = 0; plane < 3; ++plane) {
            const int shift = plane == 0 ? 0 : 1;
            const int width = WholeMcus(size.width()) >> shift;
            const int rows = WholeMcus(size.height()) >> shift;
            layouts_[plane] = {width, (size.height() + 1) / 2 * 2 >> shift, rows, std::min(rows, ringRows >> shift),
                               (qsizetype(width) + 63) / 64 * 64, offset};
            offset += layouts_[plane].stride * layouts_[plane].ringRows;
        }
        samples_.reset(new unsigned char[static_cast<std::size_t>(offset)]);
    }

    const TPlaneLayout &Layout(int plane) const { return layouts_[plane]; }
    unsigned char *Row(int plane, int row) const
    {
        const TPlaneLayout &layout = layouts_[plane];
        return samples_.get() + layout.offset + row % layout.ringRows * layout.stride;
    }

    // Once every row is converted: repeats each plane's last row down to its end.
    void FillBottom() const
    {
        for (int plane = 0; plane < 3; ++plane) {
            const TPlaneLayout &layout = layouts_[plane];
            for (int row = layout.height; row < layout.rows; ++row)
                std::memcpy(Row(plane, row), Row(plane, layout.height - 1), static_cast<std::size_t>(layout.width));
        }
    }

private:
    std::array<TPlaneLayout, 3> layouts_{};
    std::unique_ptr<unsigned char[]> samples_;
};

// A band of the picture's rows as the colour conversion reads them: whole MCUs wide. A picture
// that is not is copied band by band into a wider one whose last pixels repeat.
class TBandSource {
public:
    explicit TBandSource(const QImage &picture) : picture_(picture)
    {
        if (picture.width() % mcuSize != 0)
            widened_ = QImage(WholeMcus(picture.width()), bandRows, QImage::Format_RGB32);
    }

    const QImage &Band(int first, int end)
    {
        if (widened_.isNull())
            return picture_;
        for (int row = first; row < end; ++row) {
            const auto *from = reinterpret_cast<const QRgb *>(picture_.constScanLine(row));
            auto *to = reinterpret_cast<QRgb *>(widened_.scanLine(row - first));
            std::copy(from, from + picture_.width(), to);
            std::fill(to + picture_.width(), to + widened_.width(), from[picture_.width() - 1]);
        }
        return widened_;
    }

    int FirstRowOf(int first) const { return widened_.isNull() ? first : 0; }

private:
    const QImage &picture_;
    QImage widened_;
};

// Converts a band of the picture into the planes.
class TBandConversion {
public:
    TBandConversion(const QImage &picture, const TYccPlanes &planes)
        : picture_(picture), source_(picture), planes_(planes), handle_(tjInitCompress(), &tjDestroy)
    {
        if (!handle_)
            throw EPictureError("the JPEG codec could not start: " + std::string(tjGetErrorStr2(nullptr)));
    }

    static int BandCount(const QImage &picture) { return (picture.height() + bandRows - 1) / bandRows; }

    void Convert(int band)
    {
        const int first = band * bandRows;
        const int end = std::min(picture_.height(), first + bandRows);
        unsigned char *planes[3] = {planes_.Row(0, first), planes_.Row(1, first / 2), planes_.Row(2, first / 2)};
        int strides[3];
        for (int plane = 0; plane < 3; ++plane)
            strides[plane] = static_cast<int>(planes_.Layout(plane).stride);
        const QImage &rows = source_.Band(first, end);
        if (tjEncodeYUVPlanes(handle_.get(), rows.constScanLine(source_.FirstRowOf(first)), rows.width(),
                              static_cast<int>(rows.bytesPerLine()), end - first, TJPF_BGRX, planes, strides,
                              TJSAMP_420, 0) != 0)
            throw EPictureError("the JPEG encoder failed (" + std::string(tjGetErrorStr2(handle_.get())) + ")");
        if (end == picture_.height())
            planes_.FillBottom();
    }

private:
    const QImage &picture_;
    TBandSource source_;
    const TYccPlanes &planes_;
    std::unique_ptr<void, decltype(&tjDestroy)> handle_;
};

// The compressing thread's job, and how it went.
struct TCompression {
    const TYccPlanes *planes;
    TBandPipeline *conversion;
    JDIMENSION width;
    JDIMENSION height;
    int quality;
    bool progressive;
    unsigned char *output;  // where libjpeg's memory destination puts the file
    unsigned long outputSize;
    // Here rather than in Compress, whose own variables a jump from libjpeg leaves undefined.
    jpeg_compress_struct info{};
    TErrors errors{};
    bool failed = false;
};

// The settings of a one-thread 4:2:0 encode with the accurate DCT, so that the bytes match it.
void Configure(jpeg_compress_struct &info, const TCompression &job)
{
    info.image_width = job.width;
    info.image_height = job.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, job.quality, TRUE);
    info.dct_method = JDCT_ISLOW;
    jpeg_set_colorspace(&info, JCS_YCbCr);
    if (job.progressive)
        jpeg_simple_progression(&info);
    info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 2;
    for (int plane = 1; plane < 3; ++plane)
        info.comp_info[plane].h_samp_factor = info.comp_info[plane].v_samp_factor = 1;
    info.raw_data_in = TRUE;
}

bool PlanesFit(const jpeg_compress_struct &info, const TYccPlanes &planes)
{
    for (int plane = 0; plane < 3; ++plane)
        if (static_cast<int>(info.comp_info[plane].width_in_blocks) * 8 > planes.Layout(plane).width)
            return false;
    return static_cast<int>(info.total_iMCU_rows) * mcuSize <= planes.Layout(0).rows;
}

// False when the conversion failed.
bool WriteMcuRows(jpeg_compress_struct &info, TCompression &job)
{
    JSAMPROW luma[mcuSize];
    JSAMPROW blue[mcuSize / 2];
    JSAMPROW red[mcuSize / 2];
    JSAMPARRAY planes[3] = {luma, blue, red};
    for (int first = 0; first < static_cast<int>(job.height); first += mcuSize) {
        const int band = first / bandRows;
        if (first % bandRows == 0 && !job.conversion->WaitFor(band))
            return false;
        for (int row = 0; row < mcuSize; ++row)
            luma[row] = job.planes->Row(0, first + row);
        for (int row = 0; row < mcuSize / 2; ++row) {
            blue[row] = job.planes->Row(1, first / 2 + row);
            red[row] = job.planes->Row(2, first / 2 + row);
        }
        jpeg_write_raw_data(&info, planes, mcuSize);
        if ((first + mcuSize) % bandRows == 0)
            job.conversion->Consumed(band);
    }
    return true;
}

// Nothing here may own a resource that a jump from libjpeg would leak.
void Compress(TCompression &job)
{
    jpeg_compress_struct &info = job.info;
    info.err = InstallErrors(job.errors);
    if (setjmp(job.errors.fatal)) {
        jpeg_destroy_compress(&job.info);
        job.failed = true;
        return;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &job.output, &job.outputSize);
    Configure(info, job);
    jpeg_start_compress(&info, TRUE);
    if (!PlanesFit(info, *job.planes))
        FailWith(job.errors, "the planes do not fit the encoder's blocks");
    if (WriteMcuRows(info, job))
        jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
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
    if (upper.errors.truncated || lower.errors.truncated)
        throw EPictureError("the JPEG file is truncated");
}

QByteArray EncodeJpegOnTwoCores(const QImage &picture, int quality, bool progressive)
{
    const unsigned long capacity = tjBufSize(picture.width(), picture.height(), TJSAMP_420);
    if (capacity == static_cast<unsigned long>(-1))
        throw EPictureError("the picture is too large for a JPEG file");
    // libjpeg's memory destination grows a buffer that is too small, which this one never is; the
    // file is written straight into what is returned, whose pages past the file's end are never
    // touched.
    QByteArray encoded(static_cast<qsizetype>(capacity), Qt::Uninitialized);
    auto *buffer = reinterpret_cast<unsigned char *>(encoded.data());
    const TYccPlanes planes(picture.size());
    TBandConversion conversion(picture, planes);
    TBandPipeline pipeline(TBandConversion::BandCount(picture), ringRows / bandRows,
                           [&](int band) { conversion.Convert(band); });
    TCompression job{&planes, &pipeline, static_cast<JDIMENSION>(picture.width()),
                     static_cast<JDIMENSION>(picture.height()), std::clamp(quality, 1, 100), progressive,
                     buffer, capacity};
    Compress(job);
    pipeline.Finish();
    if (job.failed)
        throw EPictureError("the JPEG encoder failed (" + std::string(job.errors.message) + ")");
    if (job.output == buffer) {
        encoded.truncate(static_cast<qsizetype>(job.outputSize));
        return encoded;
    }
    // Only a finished encode moves the output, and only into a buffer of libjpeg's that is now ours.
    const std::unique_ptr<unsigned char, decltype(&std::free)> grown(job.output, &std::free);
    return QByteArray(reinterpret_cast<const char *>(job.output), static_cast<qsizetype>(job.outputSize));
}

int BalancedSplitRow(int height)
{
    // The upper part decodes k rows; the lower one reads k rows and decodes the other h - k:
    // k = r k + (h - k) gives k = h / (2 - r).
    return static_cast<int>(height / (2.0 - readingShare));
}
