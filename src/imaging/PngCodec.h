#pragma once

#include <QByteArray>
#include <QImage>

// Encodes through libpng: 8-bit RGB for an opaque picture, 8-bit RGBA for one with alpha, with
// the picture's resolution (pHYs) and its text (QImage::text, as tEXt, or iTXt where a value is
// not Latin-1). level is zlib's, 0 (stored) to 9 (smallest). Throws EPictureError.
QByteArray EncodePng(const QImage &picture, int level);
