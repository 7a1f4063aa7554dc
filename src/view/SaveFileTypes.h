#pragma once

// The file types the Save As dialog offers, in their fixed order. The dialog counts them from 1.

#include <QString>
#include <QStringList>

#include <array>

struct TSaveFileType {
    const char *Description;
    const char *Pattern;
};

inline constexpr std::array<TSaveFileType, 13> SaveFileTypes = {{
    {"JPEG Bitmap (JPG)", "*.jpg"},
    {"TIFF Bitmap (TIF)", "*.tif"},
    {"PaintBrush (PCX)", "*.pcx"},
    {"Portable Network Graphics (PNG)", "*.png"},
    {"Windows Bitmap (BMP)", "*.bmp"},
    {"OS/2 Bitmap (BMP)", "*.bmp"},
    {"Targa Bitmap (TGA)", "*.tga"},
    {"Portable PixMap (PXM)", "*.pxm"},
    {"Portable PixMap (PPM)", "*.ppm"},
    {"Portable GreyMap (PGM)", "*.pgm"},
    {"Portable Bitmap (PBM)", "*.pbm"},
    {"JPEG2000 (JP2)", "*.jp2"},
    {"JPEG2000 Code Stream (J2K)", "*.j2k"},
}};

// The file dialog's filters, "Description (*.ext)", one per type in order.
QStringList SaveFileFilters();

// The first type (counted from 1) whose pattern, in lower case, contains the extension with its
// dot in lower case; 0 when none does (".jpeg", ".gif").
int SaveFileTypeForExtension(const QString &dottedExtension);

// The extension of a type's pattern, without "*." ("jpg").
QString SaveFileTypeExtension(int type);
