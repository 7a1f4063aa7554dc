/*
 * Encodes a QImage as a GIF file held in memory through giflib, and reads the size and colour
 * depth from the header of an existing GIF file. EncodeGif reduces the picture to indices with
 * QuantizePicture and builds a power-of-two colour map from the palette. It then opens a giflib
 * writer whose output callback appends to a local QByteArray, and writes the screen descriptor, an
 * optional transparency extension, the image descriptor and every pixel row, in that order. Each
 * giflib failure becomes an EPictureError, and the handle is closed by TGifCloser when an
 * exception leaves early.
 */
#include "GifCodec.h"

#include "ColorQuantizer.h"
#include "PictureError.h"

#include <gif_lib.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// giflib output callback: UserData is the QByteArray given to EGifOpen, and returning count tells
// giflib that every byte was taken.
int AppendBytes(GifFileType *gif, const GifByteType *bytes, int count)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), count);
    return count;
}

// Turns a giflib error code into an EPictureError; a code with no text gets a generic message.
[[noreturn]] void Fail(int error)
{
    const char *text = GifErrorString(error);
    throw EPictureError(std::string("the GIF encoder failed (") + (text ? text : "unknown error") + ")");
}

// giflib wants a colour table whose size is a power of two.
int PaletteSizeFor(std::size_t colours)
{
    // Starting at 2 gives even a one-colour palette a two-entry table; 5 colours go 2, 4, 8 and
    // get 8, while 256 stays 256.
    int size = 2;
    while (static_cast<std::size_t>(size) < colours)
        size *= 2;
    return size;
}

// Closes a writer that is abandoned when an exception leaves EncodeGif; the close error is dropped
// because an exception is already leaving.
struct TGifCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

} // namespace

TPictureHeader ReadGifHeader(QByteArrayView data)
{
    // 13 bytes are the 6-byte signature plus the 7-byte logical screen descriptor that is read
    // below.
    if (data.size() < 13 || !(data.startsWith("GIF87a") || data.startsWith("GIF89a")))
        throw EPictureError("the file is not a GIF file");
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    const int packed = bytes[10];
    // Width and height are little-endian 16-bit values; bit 7 of the packed byte marks a global
    // table of 2^(n+1) entries, so packed 0xF7 gives 7 + 1 = 8 bits.
    return {bytes[6] | bytes[7] << 8, bytes[8] | bytes[9] << 8, packed & 0x80 ? (packed & 7) + 1 : 8};
}

QByteArray EncodeGif(const QImage &picture)
{
    // GIF stores both dimensions in 16 bits.
    if (picture.width() > 65535 || picture.height() > 65535)
        throw EPictureError("a GIF picture is at most 65535 pixels wide and high");
    const TIndexedPicture indexed = QuantizePicture(picture);
    // Entries past the palette stay value-initialised, which is black, and only pad the table to
    // its power-of-two size.
    std::vector<GifColorType> colours(static_cast<std::size_t>(PaletteSizeFor(indexed.palette.size())));
    for (std::size_t i = 0; i < indexed.palette.size(); ++i)
        colours[i] = {static_cast<GifByteType>(qRed(indexed.palette[i])), static_cast<GifByteType>(qGreen(indexed.palette[i])),
                      static_cast<GifByteType>(qBlue(indexed.palette[i]))};
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> colourMap(
        GifMakeMapObject(static_cast<int>(colours.size()), colours.data()), &GifFreeMapObject);
    QByteArray encoded;
    int error = 0;
    std::unique_ptr<GifFileType, TGifCloser> gif(EGifOpen(&encoded, AppendBytes, &error));
    if (!gif || !colourMap)
        Fail(error);
    // Passing true selects the GIF89a signature, which the graphics control extension written
    // below needs.
    EGifSetGifVersion(gif.get(), indexed.transparentIndex >= 0);
    // Colour resolution 8 and background index 0; the global colour map applies to the whole
    // picture.
    if (EGifPutScreenDesc(gif.get(), indexed.width, indexed.height, 8, 0, colourMap.get()) == GIF_ERROR)
        Fail(gif->Error);
    if (indexed.transparentIndex >= 0) {
        // Disposal unspecified, no wait for user input and no delay; only the transparent index
        // matters here.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, indexed.transparentIndex};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR)
            Fail(gif->Error);
    }
    if (EGifPutImageDesc(gif.get(), 0, 0, indexed.width, indexed.height, false, nullptr) == GIF_ERROR)
        Fail(gif->Error);
    for (int y = 0; y < indexed.height; ++y) {
        // Indices are stored row after row, width each; the cast is needed only because
        // EGifPutLine takes a non-const pointer.
        auto *row = const_cast<GifPixelType *>(indexed.indices.data() + static_cast<std::size_t>(y) * indexed.width);
        if (EGifPutLine(gif.get(), row, indexed.width) == GIF_ERROR)
            Fail(gif->Error);
    }
    // Released first so TGifCloser does not close the handle a second time; the close writes the
    // remaining data and the trailer into encoded.
    GifFileType *finished = gif.release();
    if (EGifCloseFile(finished, &error) == GIF_ERROR)
        Fail(error);
    return encoded;
}
