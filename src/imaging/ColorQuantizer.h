#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

// A picture of at most 256 colours: one palette index per pixel, rows without padding.
struct TIndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;            // opaque colours, the transparent entry included
    std::vector<std::uint8_t> indices;
    int transparentIndex = -1;            // the entry of pixels more than half transparent
};

// Reduces a picture to at most 256 colours. A picture with few enough colours keeps them exactly;
// others get a median-cut palette fitted to their colours, with Floyd-Steinberg error diffusion.
TIndexedPicture QuantizePicture(const QImage &picture);
