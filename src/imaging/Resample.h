#pragma once

#include <QImage>
#include <QSize>

// Separable resampling of pictures in Format_RGB32 or Format_ARGB32 to an exact size. When
// shrinking, the filter is widened by the scale so that every source pixel counts.
enum class TResampleFilter {
    Bicubic,  // the cubic convolution of Catmull and Rom, two pixels each side
    Lanczos3, // the windowed sinc, three pixels each side
};

// target becomes size.width() x size.height() (each at least 1) and keeps its buffer when it
// already has that size and format; it must not share its pixels with source. A picture
// without pixels gives one without pixels.
void Resample(const QImage &source, QSize size, TResampleFilter filter, QImage &target);
