#pragma once

// The text chunks of a PNG file (tEXt, zTXt and iTXt), read without decoding the picture. Qt's
// own reader cannot give back keys that hold ": ", as "Thumb::URI" does.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

// Key -> value as stored (Latin-1 for tEXt and zTXt, UTF-8 for iTXt); empty for a file that is
// no PNG. Chunks after the first image data are not read.
QHash<QByteArray, QByteArray> ReadPngText(QByteArrayView png);
