#include "PictureLimits.h"

#include "PictureError.h"

#include <string>

void CheckPictureSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        throw EPictureError("the picture has no pixels (" + std::to_string(width) + " x " +
                            std::to_string(height) + ")");
    if (width > maxPictureBytes / 4 / height)
        throw EPictureError("the picture is too large (" + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels, more than 1 GiB)");
}

QImage AllocatePicture(int width, int height, QImage::Format format)
{
    CheckPictureSize(width, height);
    QImage picture(width, height, format);
    if (picture.isNull())
        throw EPictureError("not enough memory for a picture of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
    return picture;
}
