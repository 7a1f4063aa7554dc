/*
 * Maps the orientation tag values to Qt mirror and transform calls that set the picture upright.
 */
#include "Orientation.h"

#include <QTransform>

QImage OrientPicture(const QImage &picture, int orientation)
{
    switch (orientation) {
    case 2: return picture.mirrored(true, false);
    case 3: return picture.mirrored(true, true);
    case 4: return picture.mirrored(false, true);
    // transformed() moves its result back to the origin, so only the matrix counts; this one swaps
    // x and y.
    case 5: return picture.transformed(QTransform(0, 1, 1, 0, 0, 0));
    case 6: return picture.transformed(QTransform().rotate(90));
    case 7: return picture.transformed(QTransform(0, -1, -1, 0, 0, 0));
    case 8: return picture.transformed(QTransform().rotate(270));
    default: return picture;
    }
}

bool OrientationTransposes(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}
