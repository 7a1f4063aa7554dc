#pragma once

#include <QIODevice>
#include <QImage>

// Writes a binary portable pixmap (P6) or, with grey, greymap (P5) of the picture, row by row.
// Throws EPictureError when the device fails.
void WritePnm(const QImage &picture, bool grey, QIODevice &out);
