#pragma once

// Builders for hand-made picture files and generated pictures, shared by the codec tests.

#include <gtest/gtest.h>

#include "codecs/Codecs.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string>

#include <initializer_list>
#include <vector>

// Appends numbers and bytes to build a file by hand: TBytes().U8(10).U16LE(3).
class TBytes {
public:
    TBytes &U8(unsigned value);
    TBytes &U16LE(unsigned value);
    TBytes &U16BE(unsigned value);
    TBytes &U32LE(quint32 value);
    TBytes &U32BE(quint32 value);
    TBytes &Bytes(std::initializer_list<unsigned> values);
    TBytes &Append(const QByteArray &bytes);
    TBytes &Repeat(qsizetype count, unsigned value);

    qsizetype Size() const { return bytes_.size(); }
    operator QByteArray() const { return bytes_; }

private:
    QByteArray bytes_;
};

// A PCX file: header (with the 16-colour palette given, padded with zeros) and the coded
// pixels as given.
QByteArray PcxFile(int bitsPerPlane, int planes, int width, int height, int bytesPerLine,
                   const QByteArray &codedPixels, const QByteArray &headerPalette = {});

// A Targa file: header, image id, colour map and pixels as given.
struct TTgaFile {
    int imageType = 2;
    int width = 1;
    int height = 1;
    int pixelBits = 24;
    int descriptor = 0x20; // rows top-down
    QByteArray pixels{};
    int colourMapType = 0;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    QByteArray colourMap{};
    QByteArray id{};

    operator QByteArray() const;
};

// A Photoshop file: header, the sections as given, then compression and pixel data.
struct TPsdFile {
    int channels = 3;
    quint32 width = 1;
    quint32 height = 1;
    int depth = 8;
    int mode = 3; // RGB
    QByteArray colourModeData{};
    QByteArray resources{};
    QByteArray layers{};
    int compression = 0;
    QByteArray pixels{}; // with the row length table when run-length coded

    operator QByteArray() const;
};

// A picture with a different colour in nearly every pixel (and varying alpha if asked).
QImage GradientPicture(int width, int height, bool alpha);
// A picture of a few colours, as drawings and screenshots are.
QImage FewColourPicture(int width, int height);
// A picture of the given format filled with `pixels`, row by row.
QImage PictureOf(int width, int height, const std::vector<QRgb> &pixels, bool alpha);

// The path of ghostscript (gs), empty when it is not installed.
QString Ghostscript();
// Renders the first page of a PostScript, EPS (cropped to its bounding box) or PDF document
// with ghostscript, as Format_RGB32; at 72 dots an inch a point is a pixel.
QImage RenderWithGhostscript(const QByteArray &document, bool encapsulated, int dotsPerInch = 72);

// Equal formats, sizes and pixels; on failure names the first pixel that differs.
testing::AssertionResult SamePicture(const QImage &expected, const QImage &actual);

// A hand-built file and the picture it holds.
struct TDecodeCase {
    const char *name;
    QImage (*decode)(QByteArrayView);
    TPictureHeader (*readHeader)(QByteArrayView);
    QByteArray file;
    QImage expected;
    int bitCount;
};

void PrintTo(const TDecodeCase &decodeCase, std::ostream *out);

class DecodeTest : public testing::TestWithParam<TDecodeCase> {};

std::string DecodeCaseName(const testing::TestParamInfo<TDecodeCase> &info);
