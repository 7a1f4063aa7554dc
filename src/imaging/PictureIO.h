#pragma once

#include "PictureError.h"
#include "PictureFormats.h"
#include "codecs/Codecs.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

struct TPictureMetadata;

// How a TIFF file's pixels are compressed. The fax compressions hold bilevel pictures only; a
// picture with other colours is written with LZW instead.
enum class TTiffCompression { None, Lzw, CcittRle, CcittGroup3, CcittGroup4 };

// What a picture's file was and the parameters a save writes it with. Loading fills it from the
// file; a save takes the parameters that its target format uses.
struct TPictureParams {
    QString fileName;
    const TPictureFormat *format = nullptr;
    int width = 0;                  // as stored in the file, before orientation correction
    int height = 0;
    int bitCount = 0;               // bits per pixel in the file (1, 8, 24, 32, 48 ...)
    int orientation = 1;            // the orientation tag a JPEG or TIFF picture was turned upright from
    int jpegQuality = 90;           // 1..100
    bool jpegProgressive = false;
    TTiffCompression tiffCompression = TTiffCompression::Lzw;
    int pngCompression = 1;         // zlib level 0..9; 1 is about as small as 6 and much faster
    int jpeg2000Ratio = 0;          // 0: lossless; otherwise the compression ratio
    std::shared_ptr<const TPictureMetadata> metadata;   // Exif, IPTC, XMP and ICC, kept through a save
};

struct TLoadedPicture {
    QImage picture;                 // Format_RGB32, or Format_ARGB32 when the file has transparency
    TPictureParams params;
};

// Loads a picture with the reader its extension names, turned upright when a JPEG or TIFF file
// carries an orientation tag. Throws EPictureError saying why the file cannot be read.
TLoadedPicture LoadPicture(const QString &fileName);

// Reads the header only: width and height as stored, and bit count, as the thumbnail caption
// shows them. Throws EPictureError.
TPictureHeader ProbePicture(const QString &fileName);

// An upright picture at least as large as the picture fitted into box, made as cheaply as the
// format allows: a large enough Exif thumbnail or camera preview, or a reduced decode (JPEG DCT
// scaling, JPEG 2000 resolution levels). header describes the file itself. Throws EPictureError.
QImage LoadPictureReduced(const QString &fileName, QSize box, TPictureHeader *header = nullptr);

// The upright picture fitted into box (never enlarged), smoothly scaled, as a thumbnail shows it.
QImage LoadThumbnail(const QString &fileName, QSize box, TPictureHeader *header = nullptr);

// Whether the file name's extension names a format that can be written.
bool CanSavePicture(const QString &fileName);

// Writes the picture to the file with the writer its extension names and the parameters that
// format uses, carrying the metadata into JPEG, TIFF and PNG files (with orientation 1 when the
// loader turned the picture upright, and the Exif size of the picture written). The file is
// written beside the target and renamed over it, keeping the target's permissions; on any failure
// the target is left as it was and EPictureError says what happened.
void SavePicture(const QImage &picture, const QString &fileName, const TPictureParams &params);
