#pragma once

#include <QByteArray>
#include <QImage>

// Whether every pixel is opaque black or opaque white, so that the picture can be stored in
// one bit per pixel without losing anything.
bool IsBilevel(const QImage &picture);

// The fax compressions of TIFF files: CCITT modified Huffman run lengths, Group 3
// (one-dimensional) and Group 4.
enum class TFaxCompression { Rle, Group3, Group4 };

// A one-page TIFF file of a bilevel picture, compressed as a fax. Black is stored as 1, as fax
// readers expect. Throws EPictureError.
QByteArray EncodeFaxTiff(const QImage &picture, TFaxCompression compression);
