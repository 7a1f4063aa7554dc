/*
 * Builds the wallpaper bitmap. WriteWallpaperBitmap loads the picture and has WallpaperPicture
 * make it opaque RGB32. It is shrunk only when WallpaperSize, taken from FitRect's covering
 * rectangle, comes out smaller. SavePicture then writes it as a 24-bit BMP.
 */
#include "WallpaperBitmap.h"

#include "PictureFormats.h"
#include "PictureIO.h"
#include "Resample.h"

QSize WallpaperSize(QSize picture, QSize screen)
{
    const TRect covered = FitRect(screen.width(), screen.height(), picture.width(), picture.height(), true);
    return {covered.Right - covered.Left, covered.Bottom - covered.Top};
}

QImage WallpaperPicture(const QImage &picture, QSize screen)
{
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    const QSize size = WallpaperSize(picture.size(), screen);
    // When neither side would shrink, the opaque copy is returned without resampling.
    if (size.width() >= picture.width() && size.height() >= picture.height())
        return opaque;
    QImage shrunk;
    Resample(opaque, size, TResampleFilter::Lanczos3, shrunk);
    return shrunk;
}

void WriteWallpaperBitmap(const QString &picturePath, QSize screen, const QString &target)
{
    const TLoadedPicture stored = LoadPicture(picturePath);
    TPictureParams params;
    params.fileName = target;
    params.format = FindPictureFormat(u"bmp");
    params.bitCount = 24;
    SavePicture(WallpaperPicture(stored.picture, screen), target, params);
}
