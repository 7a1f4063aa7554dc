/*
 * Guards and performs picture allocation. CheckPictureSize refuses sizes without pixels or above
 * maxPictureBytes at 4 bytes per pixel. AllocatePicture runs that check first, then places
 * pictures of 8 MiB or more in a buffer aligned to and rounded up to 2 MiB pages, and smaller ones
 * in an ordinary QImage; either kind of failed allocation becomes EPictureError.
 */
#include "PictureLimits.h"

#include "PictureError.h"

#include <sys/mman.h>

#include <cstdlib>
#include <string>

namespace {

// Large pictures live in 2 MiB pages where the system offers them: a fresh 100 MB buffer then
// takes some fifty page faults to fill instead of some twenty-five thousand.
constexpr std::size_t hugePageBytes = std::size_t(2) << 20;

std::size_t RoundUpToHugePage(std::size_t bytes)
{
    // std::aligned_alloc wants a size that is a multiple of the alignment, so 5 MiB becomes 6 MiB.
    return (bytes + hugePageBytes - 1) / hugePageBytes * hugePageBytes;
}

QImage AllocateInHugePages(int width, int height, QImage::Format format)
{
    // Rows are padded to whole 32-bit words, as QImage lays out its own buffers: width 3 at 8 bits
    // per pixel gives (24 + 31) / 32 * 4 = 4 bytes.
    const qsizetype bytesPerLine = (qsizetype(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const std::size_t bytes = RoundUpToHugePage(static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height));
    void *memory = std::aligned_alloc(hugePageBytes, bytes);
    if (!memory)
        return {};
    // The advice is only a hint and its result is ignored; where huge pages are not offered the
    // buffer keeps ordinary pages.
    madvise(memory, bytes, MADV_HUGEPAGE);
    // The QImage calls std::free on memory when its last copy is gone.
    return QImage(static_cast<uchar *>(memory), width, height, bytesPerLine, format, std::free, memory);
}

} // namespace

void CheckPictureSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0)
        throw EPictureError("the picture has no pixels (" + std::to_string(width) + " x " +
                            std::to_string(height) + ")");
    // Dividing instead of multiplying cannot overflow: height 32768 allows a width of at most 2^28
    // / 32768 = 8192.
    if (width > maxPictureBytes / 4 / height)
        throw EPictureError("the picture is too large (" + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels, more than 1 GiB)");
}

QImage AllocatePicture(int width, int height, QImage::Format format)
{
    CheckPictureSize(width, height);
    // The threshold counts 4 bytes per pixel whatever the format, so 2048 x 1024 (8 MiB) already
    // goes to huge pages.
    QImage picture = std::int64_t(width) * height * 4 >= std::int64_t(4 * hugePageBytes)
                         ? AllocateInHugePages(width, height, format)
                         : QImage(width, height, format);
    if (picture.isNull())
        throw EPictureError("not enough memory for a picture of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels");
    return picture;
}
