#pragma once

#include "codecs/Codecs.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>

// Camera raw files through LibRaw (read only).

// The sensor picture's size as stored, before the camera's rotation; 24 bits, as pictures are
// developed to 8 bits a channel. Throws EPictureError.
TPictureHeader ReadCameraRawHeader(QByteArrayView data);

// Develops the raw data into an upright Format_RGB32 picture. With a valid minimumSize the
// embedded preview serves when it is at least that large, and otherwise a half-size development
// when that is. Throws EPictureError.
QImage DecodeCameraRaw(QByteArrayView data, QSize minimumSize = {});
