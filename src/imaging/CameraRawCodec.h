#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>

// Camera raw files through LibRaw (read only).
struct TCameraRawInfo {
    int width = 0;        // the sensor picture as stored, before the camera's rotation
    int height = 0;
    int bitCount = 24;    // pictures are developed to 8 bits per channel
};

TCameraRawInfo ReadCameraRawInfo(QByteArrayView data);

// Develops the raw data into an upright Format_RGB32 picture. With a valid minimumSize the
// embedded preview serves when it is at least that large, and otherwise a half-size development
// when that is. Throws EPictureError.
QImage DecodeCameraRaw(QByteArrayView data, QSize minimumSize = {});
