#pragma once

#include <QIODevice>
#include <QImage>

#include <optional>

// What the header of a binary portable greymap (P5) or pixmap (P6) says.
struct TPnmHeader {
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 3 colour
    int maxValue = 0;  // 1..65535; above 255 a sample takes two bytes, most significant first
};

// Reads the header of a binary greymap or pixmap, leaving the device at the first sample; none
// when the file is another kind of portable anymap (text samples, bitmaps), which Qt reads.
// Throws EPictureError when the header is malformed.
std::optional<TPnmHeader> ReadBinaryPnmHeader(QIODevice &in);

// The bits per pixel of such a file: 8 or 16 per channel.
int PnmBitCount(const TPnmHeader &header);

// Reads the samples after the header straight into a Format_RGB32 picture, a block of rows at a
// time, samples scaled to 0..255. Throws EPictureError when the data falls short of the header.
QImage ReadPnmPixels(QIODevice &in, const TPnmHeader &header);

// Writes a binary portable pixmap (P6) or, with grey, greymap (P5) of the picture, a block of
// rows at a time. Throws EPictureError when the device fails.
void WritePnm(const QImage &picture, bool grey, QIODevice &out);
