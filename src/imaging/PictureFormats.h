#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

// What a picture file holds; each row of the format table names one.
enum class TPictureFileFormat {
    Tiff,
    Gif,
    Jpeg,
    Pcx,
    Bmp,
    Ico,
    Cur,
    Png,
    Wmf,
    Emf,
    Tga,
    Pxm,
    Wbmp,
    Jp2,
    J2k,
    PostScript,
    Pdf,
    Dcx,
    CameraRaw,
    Psd,
};

// One row of the picture format table. Extensions are upper case, separated by ";".
struct TPictureFormat {
    TPictureFileFormat format;
    const char *description;
    const char *extensions;
    bool canRead;
    bool canWrite;
};

// The picture format table, in its fixed order. No extension stands in two rows.
std::span<const TPictureFormat> PictureFormats();

// The row whose extension list holds the extension (a leading "." is ignored, letters A to Z
// compare without case), or nullptr.
const TPictureFormat *FindPictureFormat(QStringView extension);

// The extension of a file name: the text after its last ".", or empty when there is no "." or a
// path delimiter follows it.
QString PictureFileExtension(QStringView fileName);

// True when the file name's extension names a row that can be read.
bool IsKnownPictureFile(QStringView fileName);

// A rectangle in pixels whose right and bottom edges are inclusive for RectWidth/RectHeight.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    friend bool operator==(const TRect &, const TRect &) = default;
};

// Where a picture of PW x PH lands centred in a BW x BH box: never enlarged; shrunk to fit inside
// the box, or with cover to fill it (overflowing on one axis).
TRect FitRect(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight, bool cover);

int RectWidth(const TRect &rect);
int RectHeight(const TRect &rect);
