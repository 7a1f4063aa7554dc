#pragma once

#include <QImage>
#include <QString>

#include <exiv2/exiv2.hpp>

#include <cstdint>

// A picture whose red rises from left to right and green from top to bottom.
inline QImage Gradient(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, 90);
    }
    return picture;
}

// Gives the picture file the Exif orientation tag: 6 says the camera was turned a quarter to the
// right, so the stored picture stands upright when turned clockwise.
inline void TagOrientation(const QString &path, int orientation)
{
    const auto image = Exiv2::ImageFactory::open(path.toStdString());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
    image->setExifData(exif);
    image->writeMetadata();
}
