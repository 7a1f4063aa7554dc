#pragma once

#include <QImage>
#include <QRect>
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

// The part of an opaque picture (Format_RGB32) shrunk to size by averaging: each target pixel is
// the mean of the source area it covers, source pixels on its edges counting with the fraction
// of them it covers. size must not be larger than part in either direction. Rows are shared
// among the processor's threads, and each source row is read once per target row it falls in.
QImage ShrinkByAreaAverage(const QImage &source, const QRect &part, QSize size);
