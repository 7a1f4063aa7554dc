/*
 * Reads JPEG 2000 codestreams or JP2 files from memory with OpenJPEG, and writes them. Cursor
 * structs with read, skip, seek and write callbacks connect OpenJPEG streams to memory.
 * TJpeg2000Reader sets up the codec and stream, reads the header and checks the size in its
 * constructor. The caller may then call ReduceTo, and must call Decode before the pixels are
 * valid. ToPicture then uses one TComponentReader per channel to bring the samples to 8-bit ARGB.
 * EncodeJpeg2000 copies a QImage into 8-bit sRGB components with ToOpjImage, encodes one quality
 * layer into a TWriteCursor, and puts OpenJPEG's last error text into the thrown EPictureError.
 */
#include "Jpeg2000Codec.h"

#include "PictureError.h"
#include "PictureLimits.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

using TCodec = std::unique_ptr<opj_codec_t, decltype(&opj_destroy_codec)>;
using TStream = std::unique_ptr<opj_stream_t, decltype(&opj_stream_destroy)>;
using TOpjImage = std::unique_ptr<opj_image_t, decltype(&opj_image_destroy)>;

// The reading position in a file held in memory.
struct TReadCursor {
    QByteArrayView data;
    // Offset of the next byte; the callbacks keep it within 0..data.size().
    qsizetype at = 0;
};

OPJ_SIZE_T ReadBytes(void *buffer, OPJ_SIZE_T count, void *user)
{
    auto *cursor = static_cast<TReadCursor *>(user);
    // Never negative, because skip and seek keep at within the data.
    const auto left = static_cast<OPJ_SIZE_T>(cursor->data.size() - cursor->at);
    const OPJ_SIZE_T n = std::min(count, left);
    // (OPJ_SIZE_T)-1 is how an OpenJPEG read callback reports the end of the data.
    if (n == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    std::memcpy(buffer, cursor->data.data() + cursor->at, n);
    cursor->at += static_cast<qsizetype>(n);
    return n;
}

OPJ_OFF_T SkipBytes(OPJ_OFF_T count, void *user)
{
    auto *cursor = static_cast<TReadCursor *>(user);
    // The target is clamped to the data, so the amount returned may be shorter than asked, or
    // negative for a backward skip.
    const OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(cursor->at + count, 0, cursor->data.size());
    const OPJ_OFF_T skipped = target - cursor->at;
    cursor->at = static_cast<qsizetype>(target);
    return skipped;
}

OPJ_BOOL SeekReadBytes(OPJ_OFF_T position, void *user)
{
    auto *cursor = static_cast<TReadCursor *>(user);
    // position may equal the size, which is the end of the data.
    if (position < 0 || position > cursor->data.size())
        return OPJ_FALSE;
    cursor->at = static_cast<qsizetype>(position);
    return OPJ_TRUE;
}

// The writing position in a growing buffer.
struct TWriteCursor {
    QByteArray data;
    qsizetype at = 0;
};

OPJ_SIZE_T WriteBytes(void *buffer, OPJ_SIZE_T count, void *user)
{
    auto *cursor = static_cast<TWriteCursor *>(user);
    const qsizetype end = cursor->at + static_cast<qsizetype>(count);
    // The buffer grows on demand; a write after seeking back overwrites bytes already in place.
    if (end > cursor->data.size())
        cursor->data.resize(end);
    std::memcpy(cursor->data.data() + cursor->at, buffer, count);
    cursor->at = end;
    return count;
}

OPJ_OFF_T SkipWrittenBytes(OPJ_OFF_T count, void *user)
{
    auto *cursor = static_cast<TWriteCursor *>(user);
    const qsizetype end = cursor->at + static_cast<qsizetype>(count);
    if (end < 0)
        return -1;
    // A skip beyond the end pads with zero bytes, so later writes land at the skipped-to offset.
    if (end > cursor->data.size())
        cursor->data.resize(end, '\0');
    cursor->at = end;
    return count;
}

OPJ_BOOL SeekWrittenBytes(OPJ_OFF_T position, void *user)
{
    auto *cursor = static_cast<TWriteCursor *>(user);
    if (position < 0)
        return OPJ_FALSE;
    // Seeking past the end pads with zeros in the same way.
    if (position > cursor->data.size())
        cursor->data.resize(static_cast<qsizetype>(position), '\0');
    cursor->at = static_cast<qsizetype>(position);
    return OPJ_TRUE;
}

// Keeps only the latest error message, with its trailing newlines and spaces removed, for the
// exception text.
void KeepMessage(const char *message, void *user)
{
    auto *kept = static_cast<std::string *>(user);
    *kept = message;
    while (!kept->empty() && (kept->back() == '\n' || kept->back() == ' '))
        kept->pop_back();
}

void IgnoreMessage(const char *, void *) {}

OPJ_CODEC_FORMAT CodecFormat(TJpeg2000Container container)
{
    // File selects the JP2 container; anything else is read or written as a bare codestream.
    return container == TJpeg2000Container::File ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K;
}

// A decoder over data in memory, with its header read.
class TJpeg2000Reader {
public:
    // cursor_ is declared first, so it exists before stream_ is given its address; the header is
    // read and the picture size is checked here, before any decoding.
    TJpeg2000Reader(QByteArrayView data, TJpeg2000Container container)
        : cursor_{data},
          codec_(opj_create_decompress(CodecFormat(container)), &opj_destroy_codec),
          stream_(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE), &opj_stream_destroy)
    {
        if (!codec_ || !stream_)
            throw EPictureError("the JPEG 2000 decoder could not start");
        // A null free function, because the cursor is a member that the reader owns.
        opj_stream_set_user_data(stream_.get(), &cursor_, nullptr);
        // The length lets OpenJPEG know where the data ends.
        opj_stream_set_user_data_length(stream_.get(), static_cast<OPJ_UINT64>(data.size()));
        opj_stream_set_read_function(stream_.get(), ReadBytes);
        opj_stream_set_skip_function(stream_.get(), SkipBytes);
        opj_stream_set_seek_function(stream_.get(), SeekReadBytes);
        opj_set_error_handler(codec_.get(), KeepMessage, &error_);
        opj_set_warning_handler(codec_.get(), IgnoreMessage, nullptr);
        opj_set_info_handler(codec_.get(), IgnoreMessage, nullptr);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        opj_image_t *image = nullptr;
        // The header read allocates the image, which image_ owns from here on.
        if (!opj_setup_decoder(codec_.get(), &parameters) || !opj_read_header(stream_.get(), codec_.get(), &image))
            Fail("the JPEG 2000 header is corrupt");
        image_.reset(image);
        if (image_->numcomps == 0)
            Fail("the JPEG 2000 picture has no components");
        // The differences are taken in 64 bits.
        CheckPictureSize(static_cast<std::int64_t>(image_->x1) - image_->x0,
                         static_cast<std::int64_t>(image_->y1) - image_->y0);
    }

    const opj_image_t &Image() const { return *image_; }

    // Picks the most halvings, at most 5, that keep both sides at least minimumSize. For 4000x3000
    // and a minimum of 500x400: 2000x1500 fits, 1000x750 fits, and 500x375 is too low, so 2 levels
    // give a quarter size. It must come before Decode.
    void ReduceTo(QSize minimumSize)
    {
        const int width = static_cast<int>(image_->x1 - image_->x0);
        const int height = static_cast<int>(image_->y1 - image_->y0);
        OPJ_UINT32 levels = 0;
        while (levels < 5 && (width >> (levels + 1)) >= minimumSize.width() &&
               (height >> (levels + 1)) >= minimumSize.height())
            ++levels;
        if (levels > 0 && !opj_set_decoded_resolution_factor(codec_.get(), levels))
            Fail("the JPEG 2000 picture cannot be decoded at a reduced size");
    }

    void Decode()
    {
        // Decodes with two threads.
        opj_codec_set_threads(codec_.get(), 2);
        // end_decompress reads the rest of the stream after the picture data.
        if (!opj_decode(codec_.get(), stream_.get(), image_.get()) || !opj_end_decompress(codec_.get(), stream_.get()))
            Fail("the JPEG 2000 data is corrupt or truncated");
    }

private:
    [[noreturn]] void Fail(const std::string &what) const
    {
        // The last message kept from OpenJPEG is appended when there is one.
        throw EPictureError(error_.empty() ? what : what + " (" + error_ + ")");
    }

    TReadCursor cursor_;
    TCodec codec_;
    TStream stream_;
    TOpjImage image_{nullptr, &opj_image_destroy};
    std::string error_;
};

// Sums the precision of all components: three 8-bit components give 24, and four give 32.
int BitCount(const opj_image_t &image)
{
    int bits = 0;
    for (OPJ_UINT32 c = 0; c < image.numcomps; ++c)
        bits += static_cast<int>(image.comps[c].prec);
    return bits;
}

// One component's samples brought to 0..255, or nullptr when the component's grid is not the
// picture's (a subsampled component).
class TComponentReader {
public:
    TComponentReader(const opj_image_comp_t &component, int width, int height)
        : component_(component)
    {
        // A component whose grid is smaller than the first component's, which is subsampled, is
        // refused, as is one with no data or with a precision outside 1..31.
        if (!component.data || static_cast<int>(component.w) < width || static_cast<int>(component.h) < height ||
            component.prec < 1 || component.prec > 31)
            throw EPictureError("the JPEG 2000 picture has subsampled or missing components");
        // Moves samples to 8 bits: precision 12 gives a shift of 4 to the right, while precision 4
        // shifts 4 to the left, so 15 becomes 240.
        shift_ = static_cast<int>(component.prec) - 8;
        // Signed samples are lifted by half their range: signed 8-bit -128..127 becomes 0..255.
        offset_ = component.sgnd ? (1 << (component.prec - 1)) : 0;
    }

    unsigned char Sample(int x, int y) const
    {
        // Each component row holds component.w samples, which may be more than the picture width.
        std::int64_t value = static_cast<std::int64_t>(component_.data[static_cast<std::size_t>(y) * component_.w +
                                                                       static_cast<std::size_t>(x)]) + offset_;
        value = shift_ >= 0 ? value >> shift_ : value << -shift_;
        // Clamped, so samples outside the declared precision still fit in a byte.
        return static_cast<unsigned char>(std::clamp<std::int64_t>(value, 0, 255));
    }

private:
    const opj_image_comp_t &component_;
    int shift_ = 0;
    std::int64_t offset_ = 0;
};

QImage ToPicture(const opj_image_t &image)
{
    const opj_image_comp_t &first = image.comps[0];
    const int width = static_cast<int>(first.w);
    const int height = static_cast<int>(first.h);
    // One component is grey, two are grey with alpha, three are RGB, and four or more are RGB with
    // the last as alpha; grey feeds all three colour channels from the first component.
    const bool colour = image.numcomps >= 3;
    const bool alpha = image.numcomps == 2 || image.numcomps >= 4;
    QImage picture = AllocatePicture(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const TComponentReader red(first, width, height);
    const TComponentReader green(image.comps[colour ? 1 : 0], width, height);
    const TComponentReader blue(image.comps[colour ? 2 : 0], width, height);
    const TComponentReader opacity(image.comps[alpha ? image.numcomps - 1 : 0], width, height);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<std::uint32_t *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Each pixel is packed as one 0xAARRGGBB word, the layout of Format_ARGB32 and
            // Format_RGB32.
            const std::uint32_t a = alpha ? opacity.Sample(x, y) : 255u;
            row[x] = a << 24 | std::uint32_t(red.Sample(x, y)) << 16 | std::uint32_t(green.Sample(x, y)) << 8 |
                     blue.Sample(x, y);
        }
    }
    return picture;
}

TOpjImage ToOpjImage(const QImage &picture)
{
    const bool alpha = picture.hasAlphaChannel();
    const int components = alpha ? 4 : 3;
    opj_image_cmptparm_t parameters[4];
    // Zeroing leaves the components unsigned with their offsets at 0; all four parameter sets are
    // filled, and opj_image_create reads only as many as there are components.
    std::memset(parameters, 0, sizeof parameters);
    for (opj_image_cmptparm_t &parameter : parameters) {
        parameter.dx = 1;
        parameter.dy = 1;
        parameter.w = static_cast<OPJ_UINT32>(picture.width());
        parameter.h = static_cast<OPJ_UINT32>(picture.height());
        parameter.prec = 8;
    }
    // The components are declared sRGB.
    TOpjImage image(opj_image_create(static_cast<OPJ_UINT32>(components), parameters, OPJ_CLRSPC_SRGB),
                    &opj_image_destroy);
    if (!image)
        throw EPictureError("not enough memory for the JPEG 2000 encoder");
    // The picture area starts at (0,0) and has the picture's size.
    image->x1 = static_cast<OPJ_UINT32>(picture.width());
    image->y1 = static_cast<OPJ_UINT32>(picture.height());
    // Converted so that every pixel reads as one 32-bit ARGB word.
    const QImage source = picture.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(source.constScanLine(y));
        // Samples are stored row after row, width per row, in every component.
        const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width());
        for (int x = 0; x < source.width(); ++x) {
            image->comps[0].data[base + x] = static_cast<OPJ_INT32>(qRed(row[x]));
            image->comps[1].data[base + x] = static_cast<OPJ_INT32>(qGreen(row[x]));
            image->comps[2].data[base + x] = static_cast<OPJ_INT32>(qBlue(row[x]));
            if (alpha)
                image->comps[3].data[base + x] = static_cast<OPJ_INT32>(qAlpha(row[x]));
        }
    }
    return image;
}

} // namespace

TPictureHeader ReadJpeg2000Header(QByteArrayView data, TJpeg2000Container container)
{
    // Only the header is read; nothing is decoded.
    const TJpeg2000Reader reader(data, container);
    const opj_image_t &image = reader.Image();
    return {static_cast<int>(image.x1 - image.x0), static_cast<int>(image.y1 - image.y0), BitCount(image)};
}

QImage DecodeJpeg2000(QByteArrayView data, TJpeg2000Container container, QSize minimumSize)
{
    TJpeg2000Reader reader(data, container);
    // The default, invalid size decodes at full resolution.
    if (minimumSize.isValid())
        reader.ReduceTo(minimumSize);
    reader.Decode();
    return ToPicture(reader.Image());
}

QByteArray EncodeJpeg2000(const QImage &picture, TJpeg2000Container container, int compressionRatio)
{
    TOpjImage image = ToOpjImage(picture);
    TCodec codec(opj_create_compress(CodecFormat(container)), &opj_destroy_codec);
    if (!codec)
        throw EPictureError("the JPEG 2000 encoder could not start");
    std::string error;
    opj_set_error_handler(codec.get(), KeepMessage, &error);
    opj_set_warning_handler(codec.get(), IgnoreMessage, nullptr);
    opj_set_info_handler(codec.get(), IgnoreMessage, nullptr);
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    // A ratio above 1 asks for about 1/ratio of the raw size with the irreversible wavelet; a rate
    // of 0 with the reversible wavelet is lossless.
    parameters.tcp_rates[0] = compressionRatio > 1 ? static_cast<float>(compressionRatio) : 0.0f;
    // The rate in tcp_rates is applied as a target for the single layer.
    parameters.cp_disto_alloc = 1;
    parameters.irreversible = compressionRatio > 1 ? 1 : 0;
    // The colour transform is applied to the first three components.
    parameters.tcp_mct = 1;
    // Each resolution level halves the picture, so the smaller side must be at least 2^(levels-1):
    // a 20-pixel side takes 6 levels down to 5, since 16 fits and 32 does not.
    while (parameters.numresolution > 1 &&
           std::min(picture.width(), picture.height()) < (1 << (parameters.numresolution - 1)))
        --parameters.numresolution;
    TWriteCursor cursor;
    // OPJ_FALSE makes this an output stream.
    TStream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE), &opj_stream_destroy);
    if (!stream)
        throw EPictureError("the JPEG 2000 encoder could not start");
    opj_stream_set_user_data(stream.get(), &cursor, nullptr);
    opj_stream_set_write_function(stream.get(), WriteBytes);
    opj_stream_set_skip_function(stream.get(), SkipWrittenBytes);
    opj_stream_set_seek_function(stream.get(), SeekWrittenBytes);
    // The four steps run in order, and the first failure stops the rest.
    if (!opj_setup_encoder(codec.get(), &parameters, image.get()) ||
        !opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get()))
        throw EPictureError("the JPEG 2000 encoder failed" + (error.empty() ? "" : " (" + error + ")"));
    // The buffer holds the whole file written through the cursor.
    return cursor.data;
}
