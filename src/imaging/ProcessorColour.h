#pragma once

#include "BandShrink.h"

#include <QImage>

// The colour adjustments, each in place on a picture in Format_RGB32 or Format_ARGB32 (alpha is
// kept as it is). Large pictures are worked on by all cores.
//
// Each also makes, when shrunk is given, a screen-sized copy of its result on the way: shrunk's
// picture becomes the result shrunk to shrunk's size by ForEachRowBandShrinking when the result
// is opaque (Format_RGB32) and CanShrinkInBands allows, and null otherwise. The result itself is
// the same either way.

// Adds value (-255..255) to red, green and blue, clamped to 0..255.
void AdjustBrightness(QImage &picture, int value, TShrunkCopy *shrunk = nullptr);

// Spreads (value > 0) or pulls together (value < 0, -100..100) each channel around its mean
// over the picture; -100 flattens every channel to its mean.
void AdjustContrast(QImage &picture, int value, TShrunkCopy *shrunk = nullptr);

// Shifts hue by hue degrees (-180..180) and saturation and lightness by saturation and light
// percent (-100..100 each) in the hue-saturation-lightness model.
void AdjustHSL(QImage &picture, int hue, int saturation, int light, TShrunkCopy *shrunk = nullptr);

// The same adjustments from source into target, which becomes source's size and format (keeping
// its buffer when it has them already and nobody else holds it); source is left as it is. One
// pass that reads source and writes target costs about what adjusting in place does, and far
// less than copying first and adjusting the copy.
void AdjustBrightness(const QImage &source, QImage &target, int value, TShrunkCopy *shrunk = nullptr);
void AdjustContrast(const QImage &source, QImage &target, int value, TShrunkCopy *shrunk = nullptr);
void AdjustHSL(const QImage &source, QImage &target, int hue, int saturation, int light,
               TShrunkCopy *shrunk = nullptr);

// The per-channel means AdjustContrast works around: each row's sum divided by the width, the
// sum of those divided by the height, truncating at each step.
struct TChannelMeans {
    int red;
    int green;
    int blue;
    bool operator==(const TChannelMeans &) const = default;
};
TChannelMeans ChannelMeans(const QImage &picture);

// The fixed-point factor (65536 = 1) by which AdjustContrast multiplies the distance from the
// mean.
int ContrastFactor(int value);
