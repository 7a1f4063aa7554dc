#pragma once

// A screen-sized copy of a picture made while the picture is being written in row bands: each
// strip of a block of rows is averaged as soon as it is written, while it is still in the
// processor's cache. Shrinking the finished picture instead reads all of it from memory once
// more, which costs about as much as writing it.

#include "PixelBands.h"

#include <QImage>
#include <QSize>

#include <functional>

// What is asked for and what is made: size is the size wanted; picture becomes the shrunk copy,
// or stays null when the picture written cannot be shrunk on the way.
struct TShrunkCopy {
    QSize size;
    QImage picture;
};

// Whether a picture of size from can be shrunk to size to on the way: to at most half of from
// along both sides (so that every pixel of the copy averages whole blocks) and at most 257
// pixels to a block (so that the sums fit 16 bits).
bool CanShrinkInBands(QSize from, QSize to);

// Writes columns left..right of rows first..end.
using TWritePart = std::function<void(int first, int end, int left, int right)>;

// Runs writePart over every pixel of written once, in bands of rows on all cores as
// ForEachRowBand does, and averages each part into the pixels of shrunk it makes up right after
// writing it, while it is still in the nearest cache: parts are strips of the rows that make up
// one row of shrunk. Every pixel of shrunk is the mean of the block of written it covers, the
// block's edges rounded down to whole pixels; alpha is set opaque. The sizes must pass
// CanShrinkInBands.
void ForEachRowBandShrinking(const TConstPixelRows &written, const TPixelRows &shrunk, const TWritePart &writePart);
