#pragma once

#include <QImage>
#include <QRect>

// Crop, rotation and flips of pictures in Format_RGB32 or Format_ARGB32. The forms with a
// target keep the target's buffer when it already has the result's size and format; target
// must not share its pixels with source.

// Keeps the columns kept.left()..kept.right() and rows kept.top()..kept.bottom(), both ends
// included (QRect's own convention), alpha channel and all. The rectangle is clipped to the
// picture first; when nothing of it lies inside, or right < left or bottom < top, target
// becomes the whole picture.
void CropPicture(const QImage &source, const QRect &kept, QImage &target);

// Turns counter-clockwise by degrees. Multiples of 90 turn exactly; any other angle is
// interpolated onto a canvas just large enough for the turned picture, its corners white.
void RotatePicture(const QImage &source, int degrees, QImage &target);

// Size of the canvas that holds the picture turned by degrees (other than a quarter turn).
QSize RotatedCanvasSize(QSize size, int degrees);

// Mirror in place: left becomes right, or top becomes bottom.
void FlipHorizontal(QImage &picture);
void FlipVertical(QImage &picture);
