#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

#include <memory>

// The Exif, IPTC and XMP data and the ICC profile of a picture file, kept from loading to saving.
struct TPictureMetadata;

// The metadata of a JPEG, TIFF or PNG file held in memory; nullptr when it holds none or it
// cannot be read (a picture with broken metadata still loads).
std::shared_ptr<const TPictureMetadata> ReadPictureMetadata(QByteArrayView file);

// The orientation tag (1 to 8); 1 without metadata or tag.
int MetadataOrientation(const TPictureMetadata *metadata);

// The number an Exif tag holds ("Exif.Image.Compression"), or fallback without it.
long MetadataNumber(const TPictureMetadata *metadata, const char *exifKey, long fallback);

// The JPEG thumbnail embedded in the Exif data, or empty.
QByteArray MetadataThumbnail(const TPictureMetadata *metadata);

// The encoded file (JPEG, TIFF or PNG) with the metadata written into it, for the picture it now
// holds: the Exif dimensions become the picture's, the orientation 1 when the loader turned the
// picture upright, and what described the old file's own layout (strips) is dropped. An Exif
// thumbnail is made anew from the picture in a JPEG file, and dropped elsewhere.
// Throws EPictureError.
QByteArray WritePictureMetadata(const QByteArray &file, const TPictureMetadata &metadata, const QImage &picture,
                                bool turnedUpright);
