#pragma once

#include "codecs/Codecs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

// JPEG 2000 through OpenJPEG, either as a .jp2 file (boxes around the code stream) or as a bare
// code stream (.j2k, .jpc, .j2c).
enum class TJpeg2000Container { File, CodeStream };

// Reads the headers only; the bit count is precision x components. Throws EPictureError.
TPictureHeader ReadJpeg2000Header(QByteArrayView data, TJpeg2000Container container);

// Decodes into Format_RGB32 or Format_ARGB32 (with an alpha component). With a valid minimumSize
// only as many resolution levels are decoded as keep the picture at least that large.
QImage DecodeJpeg2000(QByteArrayView data, TJpeg2000Container container, QSize minimumSize = {});

// Encodes 8-bit RGB (or RGBA when the picture has alpha). compressionRatio 0 is lossless (the
// reversible wavelet); a ratio such as 20 gives a file about a twentieth of the raw pixels.
QByteArray EncodeJpeg2000(const QImage &picture, TJpeg2000Container container, int compressionRatio);
