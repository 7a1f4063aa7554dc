#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <exiv2/exiv2.hpp>

#include <functional>

// Pictures and file helpers shared by the imaging tests.

// Smooth gradients with a few sharp edges, like a small photo (Format_RGB32).
QImage MakePhotoLike(int width, int height);

// A picture of at most the given number of flat colours in blocks (Format_RGB32).
QImage MakeFewColours(int width, int height, int colours);

// Black and white stripes and a square (Format_RGB32 holding only black and white).
QImage MakeBlackAndWhite(int width, int height);

// Grey gradient (Format_RGB32 holding only greys).
QImage MakeGreys(int width, int height);

// Photo-like with a transparent corner and a half-transparent band (Format_ARGB32).
QImage MakeWithAlpha(int width, int height);

// The largest difference of any channel (alpha included) between two pictures of one size, or
// 256 when their sizes differ. Pixels transparent in both count as equal whatever their colour.
int MaxChannelDifference(const QImage &a, const QImage &b);

// The mean absolute difference over the colour channels, transparent pixels as above.
double MeanChannelDifference(const QImage &a, const QImage &b);

// The file with its metadata changed by edit (through Exiv2).
QByteArray WithMetadataEdit(const QByteArray &file, const std::function<void(Exiv2::Image &)> &edit);

QByteArray ReadFileBytes(const QString &fileName);
void WriteFileBytes(const QString &fileName, const QByteArray &bytes);
