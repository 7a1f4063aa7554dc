#pragma once

#include <QImage>

#include <cstdint>

// The most pixel memory one picture may take: 1 GiB, room for a 100-megapixel photo at 32 bits
// per pixel, while a crafted header asking for more (a decompression bomb) is refused before
// anything is allocated.
inline constexpr std::int64_t maxPictureBytes = std::int64_t(1) << 30;

// Throws EPictureError unless width x height is a picture that may be allocated at 32 bits per
// pixel. Takes 64-bit sizes so that header fields are checked before any arithmetic in int.
void CheckPictureSize(std::int64_t width, std::int64_t height);

// A new picture of the checked size; throws EPictureError when memory runs out.
QImage AllocatePicture(int width, int height, QImage::Format format);
