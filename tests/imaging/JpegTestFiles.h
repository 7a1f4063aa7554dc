#pragma once

// JPEG files of every sampling the decoders meet, made with libjpeg, and its own 1/8 decode.

#include <QByteArray>
#include <QImage>

#include <cstdio> // jpeglib.h uses FILE without including its header

#include <jpeglib.h>

#include <functional>
#include <ostream>
#include <string>

struct TJpegKind {
    const char *name;
    int components;     // 1 grey, 3 colour
    int lumaH, lumaV;   // sampling factors of the luma; the chroma's are 1
    int restartRows;    // 0: no restart markers
};

void PrintTo(const TJpegKind &kind, std::ostream *out);

// Photo-like with fine grain, so that the coded data is as dense as a photo's.
QImage GrainyPhoto(int width, int height);

// The picture (Format_RGB32) as a JPEG file of that kind at quality 90; tweak may change the
// encoder's settings after the kind's are made.
QByteArray EncodeWith(const QImage &picture, const TJpegKind &kind,
                      const std::function<void(jpeg_compress_struct &)> &tweak = {});

// libjpeg's own decode at an eighth of the size, as djpeg -scale 1/8 makes it.
QImage LibjpegEighth(const QByteArray &jpeg);

// The message of the EPictureError that decode raises, or "no error".
std::string ErrorOf(const std::function<void()> &decode);
