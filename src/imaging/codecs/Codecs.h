#pragma once

// Our own picture codecs: pure functions over bytes, safe on hostile input. A reader checks the
// header before it allocates anything, refuses pictures beyond 2^28 pixels, and fails on a
// truncated, corrupt or crafted file with an EPictureError that says what is wrong.
// Decoded pictures are QImage::Format_RGB32, or Format_ARGB32 when the file holds alpha.
// Encoders accept any picture; a format without alpha gets the picture as it looks on white.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

struct TPictureHeader {
    int width = 0;
    int height = 0;
    int bitCount = 0;
};

// The header readers need only the file's first bytes: PCX 128, TGA 18, PSD 26, and a DCX's
// page table up to its first page's header.

// ZSoft PCX: 1, 2, 4 or 8 bits in one plane, 1 bit in 2 to 4 planes, 8 bits in 3 or 4 planes
// (the fourth is alpha); run-length coded. Written as 8-bit indexed when the picture has at
// most 256 colours, else as 24-bit.
TPictureHeader ReadPcxHeader(QByteArrayView data);
QImage DecodePcx(QByteArrayView data);
QByteArray EncodePcx(const QImage &picture);

// Multi-page PCX: the first page is read; one page is written.
TPictureHeader ReadDcxHeader(QByteArrayView data);
QImage DecodeDcx(QByteArrayView data);
QByteArray EncodeDcx(const QImage &picture);

// Targa: colour-mapped, grey and true colour (15, 16, 24, 32 bits), raw or run-length coded,
// either origin. Written run-length coded, 24-bit, or 32-bit with alpha.
TPictureHeader ReadTgaHeader(QByteArrayView data);
QImage DecodeTga(QByteArrayView data);
QByteArray EncodeTga(const QImage &picture);

// Photoshop: the composite picture of 8- and 16-bit RGB and greyscale and 8-bit indexed
// documents, raw or run-length coded. The channel after the colours is alpha when the document
// marks its composite as transparent, or when the file has no layers at all (as ours).
// Written as 8-bit RGB (with alpha when the picture has it), run-length coded, without layers.
TPictureHeader ReadPsdHeader(QByteArrayView data);
QImage DecodePsd(QByteArrayView data);
QByteArray EncodePsd(const QImage &picture);

// PostScript level 2: one page the size of the picture at 72 pixels an inch, or an
// encapsulated file whose bounding box is the picture. The pixels are run-length coded in
// ASCII85, so the file is plain 7-bit text.
QByteArray EncodePostScript(const QImage &picture, bool encapsulated);
