#pragma once

#include <QImage>

// Turns and mirrors a picture stored with the given orientation tag (TIFF and Exif values 2 to 8)
// so that it stands upright; 1 and unknown values leave it as it is.
QImage OrientPicture(const QImage &picture, int orientation);

// Whether the orientation swaps width and height (values 5 to 8).
bool OrientationTransposes(int orientation);
