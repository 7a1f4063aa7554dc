/*
 * Holds the fixed table of picture formats and looks up rows by file extension, comparing each
 * ";"-separated entry without case. Also fits a picture's size into a box, shrinking it to fit
 * inside or to cover the box, and centres it. A file name's extension leads through
 * FindPictureFormat to a table row, whose canRead and canWrite flags answer whether the file can
 * be opened. The scaling uses a MulDiv with Windows rounding, so sizes round to the nearest pixel.
 */
#include "PictureFormats.h"

#include "TextFunctions.h"

#include <cstdlib>
#include <string_view>

namespace {

using enum TPictureFileFormat;

// Lookups return the first row that matches, so the order decides any clash.
constexpr TPictureFormat formatTable[] = {
    {Tiff, "TIFF", "TIF;TIFF;FAX;G3N;G3F;XIF", true, true},
    {Gif, "GIF", "GIF", true, true},
    {Jpeg, "JPEG", "JPG;JPEG;JPE;JIF", true, true},
    {Pcx, "PCX", "PCX", true, true},
    {Bmp, "Windows bitmap", "BMP;DIB;RLE", true, true},
    {Ico, "Windows icon", "ICO", true, true},
    {Cur, "Windows cursor", "CUR", true, false},
    {Png, "PNG", "PNG", true, true},
    {Wmf, "Windows metafile", "WMF", true, false},
    {Emf, "Enhanced Windows metafile", "EMF", true, false},
    {Tga, "Targa", "TGA;TARGA;VDA;ICB;VST;PIX", true, true},
    {Pxm, "Portable pixmap, greymap and bitmap", "PXM;PPM;PGM;PBM", true, true},
    {Wbmp, "Wireless bitmap", "WBMP", true, true},
    {Jp2, "JPEG 2000 file", "JP2", true, true},
    {J2k, "JPEG 2000 code stream", "J2K;JPC;J2C", true, true},
    {PostScript, "PostScript level 2", "PS;EPS", false, true},
    {Pdf, "PDF", "PDF", false, true},
    {Dcx, "Multi-page PCX", "DCX", true, true},
    {CameraRaw, "Camera raw", "CRW;CR2;NEF;RAW;PEF;RAF;X3F;BAY;ORF;SRF;MRW;DCR;SR2", true, false},
    {Psd, "Photoshop", "PSD", true, true},
};

bool ListHoldsExtension(std::string_view list, std::string_view extension)
{
    while (!list.empty()) {
        // With no ";" left, find gives npos and the whole rest is the last entry.
        const std::size_t end = std::min(list.find(';'), list.size());
        if (SameTextAscii(list.substr(0, end), extension))
            return true;
        // Stepping past the separator is capped at the size, so the last entry empties the view
        // rather than running past it.
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return false;
}

// a * b / c rounded to the nearest integer, halves away from zero, with a 64-bit intermediate;
// -1 when c is 0 (the rule of the Windows MulDiv function).
int MulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = a * b;
    std::int64_t quotient = product / c;
    // Rounds halves away from zero: 7 * 1 / 2 gives 3 with remainder 1, and 2 >= 2 makes it 4; -7
    // gives -4.
    if (2 * std::llabs(product % c) >= std::llabs(c))
        quotient += (product < 0) != (c < 0) ? -1 : 1;
    return static_cast<int>(quotient);
}

} // namespace

std::span<const TPictureFormat> PictureFormats()
{
    return formatTable;
}

const TPictureFormat *FindPictureFormat(QStringView extension)
{
    if (extension.startsWith(u'.'))
        extension = extension.mid(1);
    if (extension.isEmpty())
        return nullptr;
    // Table entries are ASCII, so any non-ASCII byte in the UTF-8 form simply finds no row.
    const QByteArray ascii = extension.toUtf8();
    const std::string_view wanted(ascii.constData(), static_cast<std::size_t>(ascii.size()));
    for (const TPictureFormat &row : formatTable) {
        if (ListHoldsExtension(row.extensions, wanted))
            return &row;
    }
    return nullptr;
}

QString PictureFileExtension(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A "/" after the last dot means that dot belongs to a directory name.
    if (dot < 0 || fileName.indexOf(u'/', dot) >= 0)
        return {};
    return fileName.mid(dot + 1).toString();
}

bool IsKnownPictureFile(QStringView fileName)
{
    const TPictureFormat *row = FindPictureFormat(PictureFileExtension(fileName));
    return row && row->canRead;
}

TRect FitRect(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight, bool cover)
{
    int width = pictureWidth;
    int height = pictureHeight;
    // A picture that fits on both axes keeps its own size.
    if (boxWidth < pictureWidth || boxHeight < pictureHeight) {
        const double widthRatio = static_cast<double>(pictureWidth) / boxWidth;
        const double heightRatio = static_cast<double>(pictureHeight) / boxHeight;
        // Box 100 x 100, picture 400 x 200: ratios 4 and 2, so fitting gives 100 x 50 and cover
        // gives 200 x 100.
        if ((widthRatio > heightRatio) != cover) {
            width = boxWidth;
            height = MulDiv(pictureHeight, boxWidth, pictureWidth);
        } else {
            height = boxHeight;
            width = MulDiv(pictureWidth, boxHeight, pictureHeight);
        }
    }
    TRect rect;
    // Halving each side apart centres it: 100 x 50 in 100 x 100 gives Top 25, Bottom 75, Left 0,
    // Right 100.
    rect.Top = boxHeight / 2 - height / 2;
    rect.Left = boxWidth / 2 - width / 2;
    rect.Bottom = rect.Top + height;
    rect.Right = rect.Left + width;
    return rect;
}

int RectWidth(const TRect &rect)
{
    // Right counts as inclusive, so Left 0 and Right 99 measure 100 wide.
    return rect.Right - rect.Left + 1;
}

int RectHeight(const TRect &rect)
{
    return rect.Bottom - rect.Top + 1;
}
