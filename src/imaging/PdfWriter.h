#pragma once

#include <QByteArray>
#include <QImage>

// A one-page PDF file showing the picture at its own resolution (96 dpi when it has none).
// Throws EPictureError.
QByteArray EncodePdf(const QImage &picture);
