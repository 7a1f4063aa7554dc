#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

// What the markers of a JPEG file say, read without decoding any pixels.
struct TJpegInfo {
    int width = 0;
    int height = 0;
    int bitCount = 0;     // precision x components: 24 colour, 8 grey, 32 CMYK
    bool progressive = false;
    int quality = 0;      // estimated from the luminance quantisation table; 0 when there is none
};

// Throws EPictureError when the data is not a JPEG file with a frame header.
TJpegInfo ReadJpegInfo(QByteArrayView data);

// Decodes into a Format_RGB32 picture. With a valid minimumSize the decoder scales down by the
// largest DCT factor that keeps the picture at least that large in both directions.
// Throws EPictureError with what went wrong.
QImage DecodeJpeg(QByteArrayView data, QSize minimumSize = {});

// Encodes with 4:2:0 chroma subsampling (quality 1..100). Throws EPictureError.
QByteArray EncodeJpeg(const QImage &picture, int quality, bool progressive);
