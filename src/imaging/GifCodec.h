#pragma once

#include "codecs/Codecs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

// The size and colour table depth (bits per index) from a GIF file's screen descriptor; a file
// with local colour tables only counts 8 bits. Throws EPictureError.
TPictureHeader ReadGifHeader(QByteArrayView data);

// Writes a GIF file with LZW through giflib: the picture reduced to 256 colours (exactly when it
// has no more), pixels more than half transparent as the transparent colour. Throws EPictureError.
QByteArray EncodeGif(const QImage &picture);
