#pragma once

// The bitmap behind the wallpaper command: the picture as stored, sized to cover the screen.

#include <QImage>
#include <QSize>
#include <QString>

// The bitmap's size: the picture scaled, aspect ratio kept, to cover the whole screen, but never
// enlarged (a picture that fits the screen keeps its size).
QSize WallpaperSize(QSize picture, QSize screen);

// The picture at WallpaperSize, opaque, resampled with Lanczos 3 only where it must shrink.
QImage WallpaperPicture(const QImage &picture, QSize screen);

// Reads the picture file as stored (upright, without the view's adjustments) and writes it as a
// 24-bit Windows bitmap to target, replacing it safely. Throws EPictureError.
void WriteWallpaperBitmap(const QString &picturePath, QSize screen, const QString &target);
