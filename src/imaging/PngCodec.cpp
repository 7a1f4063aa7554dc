#include "PngCodec.h"

#include "PictureError.h"

#include <QtEndian>

#include <png.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

// What the encoder writes into, and the message of the error that stopped it (kept in a fixed
// buffer: libpng's error callback must not throw or allocate).
struct TPngOutput {
    QByteArray bytes;
    char error[160] = "";
};

// A text entry of the picture, held while libpng points into it.
struct TPngText {
    QByteArray key;
    QByteArray value;
    bool international;   // not Latin-1: written as UTF-8 in an iTXt chunk
};

[[noreturn]] void StopOnError(png_structp png, png_const_charp message)
{
    TPngOutput &output = *static_cast<TPngOutput *>(png_get_error_ptr(png));
    qstrncpy(output.error, message, sizeof output.error);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void Append(png_structp png, png_bytep data, size_t length)
{
    TPngOutput &output = *static_cast<TPngOutput *>(png_get_io_ptr(png));
    bool appended = true;
    try {
        output.bytes.append(reinterpret_cast<const char *>(data), static_cast<qsizetype>(length));
    } catch (const std::bad_alloc &) {
        appended = false;
    }
    if (!appended)
        png_error(png, "not enough memory");
}

void Flush(png_structp) {}

bool IsLatin1(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// PNG keys are 1 to 79 Latin-1 characters.
std::vector<TPngText> TextsOf(const QImage &picture)
{
    std::vector<TPngText> texts;
    for (const QString &key : picture.textKeys()) {
        if (key.isEmpty())
            continue;
        const QString value = picture.text(key);
        const bool latin1 = IsLatin1(value);
        texts.push_back({key.left(79).toLatin1(), latin1 ? value.toLatin1() : value.toUtf8(), !latin1});
    }
    return texts;
}

std::vector<png_text> PngTextChunks(std::vector<TPngText> &texts)
{
    std::vector<png_text> chunks;
    for (TPngText &text : texts) {
        png_text chunk{};
        chunk.compression = text.international ? PNG_ITXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_NONE;
        chunk.key = text.key.data();
        chunk.text = text.value.data();
        chunk.text_length = static_cast<size_t>(text.value.size());
        chunks.push_back(chunk);
    }
    return chunks;
}

// QImage keeps a 32-bit pixel as one word: bytes B G R A in memory on a little-endian machine,
// A R G B on a big-endian one. libpng turns them into R G B (A) on the way.
void TakeQtPixelOrder(png_structp png, bool alpha)
{
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        png_set_bgr(png);
        if (!alpha)
            png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else if (alpha) {
        png_set_swap_alpha(png);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
}

// The libpng calls, in a function of their own so that no object with a destructor lives across
// the jump back from an error. picture is Format_RGB32 or Format_ARGB32. False on an error.
bool WritePng(png_structp png, png_infop info, const QImage &picture, int level, std::vector<png_text> &texts,
              TPngOutput &output)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const bool alpha = picture.format() == QImage::Format_ARGB32;
    png_set_write_fn(png, &output, Append, Flush);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(picture.dotsPerMeterX()),
                     static_cast<png_uint_32>(picture.dotsPerMeterY()), PNG_RESOLUTION_METER);
    if (!texts.empty())
        png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));
    png_write_info(png, info);
    TakeQtPixelOrder(png, alpha);
    for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, picture.constScanLine(y));
    png_write_end(png, info);
    return true;
}

} // namespace

QByteArray EncodePng(const QImage &picture, int level)
{
    const QImage::Format format = picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage pixels = picture.format() == format ? picture : picture.convertToFormat(format);
    std::vector<TPngText> texts = TextsOf(picture);
    std::vector<png_text> chunks = PngTextChunks(texts);
    TPngOutput output;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &output, StopOnError, IgnoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw EPictureError("not enough memory for the PNG encoder");
    }
    const bool written = WritePng(png, info, pixels, std::clamp(level, 0, 9), chunks, output);
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw EPictureError(std::string("the PNG encoder failed (") + output.error + ")");
    return std::move(output.bytes);
}
