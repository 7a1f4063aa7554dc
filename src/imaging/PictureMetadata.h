#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// The encoded file (JPEG, TIFF or PNG) with the metadata written into it, for a picture now of
// pictureSize pixels: the Exif dimensions become the new size, the orientation 1 when the loader
// turned the picture upright, and what described the old file's own layout (strips, embedded
// thumbnail) is dropped. Throws EPictureError.
QByteArray WritePictureMetadata(const QByteArray &file, const TPictureMetadata &metadata, QSize pictureSize,
                                bool turnedUpright);
