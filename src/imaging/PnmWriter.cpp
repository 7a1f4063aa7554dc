/*
 * Writes a picture as a binary greymap or pixmap with 8-bit samples, one row at a time. The
 * picture is first converted to Format_RGB32 so that each scan line can be read as QRgb values.
 */
#include "PnmWriter.h"

#include "PictureError.h"

#include <string>
#include <vector>

namespace {

// A short write throws with the device's own error text, so a partly written file is reported.
void Write(QIODevice &out, const char *bytes, qint64 size)
{
    if (out.write(bytes, size) != size)
        throw EPictureError(out.errorString().toStdString());
}

} // namespace

void WritePnm(const QImage &picture, bool grey, QIODevice &out)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const std::string header = std::string(grey ? "P5\n" : "P6\n") + std::to_string(source.width()) + " " +
                               std::to_string(source.height()) + "\n255\n";
    Write(out, header.data(), static_cast<qint64>(header.size()));
    const int channels = grey ? 1 : 3;
    // The buffer is reused for every row and holds width times 1 or 3 bytes, for example 300 for a
    // row of 100 colour pixels.
    std::vector<char> row(static_cast<std::size_t>(source.width()) * channels);
    for (int y = 0; y < source.height(); ++y) {
        const auto *pixels = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        char *to = row.data();
        for (int x = 0; x < source.width(); ++x) {
            if (grey) {
                *to++ = static_cast<char>(qGray(pixels[x]));
            } else {
                *to++ = static_cast<char>(qRed(pixels[x]));
                *to++ = static_cast<char>(qGreen(pixels[x]));
                *to++ = static_cast<char>(qBlue(pixels[x]));
            }
        }
        Write(out, row.data(), static_cast<qint64>(row.size()));
    }
}
