#pragma once

#include "codecs/Codecs.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QImage>
#include <QSize>

// Formats read and written through Qt's image plugins; format is the plugin's name ("tiff",
// "png", "bmp", "ico", "gif", "tga", "ppm", "wbmp").
// Throws EPictureError.
TPictureHeader ReadQtPictureHeader(QByteArrayView data, const char *format);

// With a valid minimumSize, formats that can decode smaller do so, keeping at least that size.
QImage DecodeWithQt(QByteArrayView data, const char *format, QSize minimumSize = {});

// Writes into out; quality and compression as QImageWriter takes them (-1: the plugin's default).
void EncodeWithQt(const QImage &picture, const char *format, QIODevice &out, int quality = -1, int compression = -1);

// The bit count a picture of this QImage format has (1, 8, 24, 32, 48, 64).
int BitCountOf(QImage::Format format);
