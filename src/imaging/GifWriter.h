#pragma once

#include <QByteArray>
#include <QImage>

// Writes a GIF file with LZW through giflib: the picture reduced to 256 colours (exactly when it
// has no more), pixels more than half transparent as the transparent colour. Throws EPictureError.
QByteArray EncodeGif(const QImage &picture);
