#pragma once

#include <QByteArray>
#include <QImage>

// Whether every pixel is opaque black or opaque white, so that the picture can be stored in
// one bit per pixel without losing anything.
bool IsBilevel(const QImage &picture);

// A one-page TIFF file of a bilevel picture, compressed as a fax: CCITT Group 4 or, without
// group4, Group 3 (one-dimensional). Black is stored as 1, as fax readers expect.
// Throws EPictureError.
QByteArray EncodeFaxTiff(const QImage &picture, bool group4);
