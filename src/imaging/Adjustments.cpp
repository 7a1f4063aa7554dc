#include "Adjustments.h"

#include "PixelBands.h"
#include "ProcessorColour.h"
#include "ProcessorGeometry.h"
#include "Resample.h"

#include <QRect>

namespace {

bool IsCropNeutral(const TAdjustParameters &p, QSize pictureSize)
{
    return p.CropLeft == 0 && p.CropTop == 0 &&
           (p.CropRight == 0 || p.CropRight == pictureSize.width()) &&
           (p.CropBottom == 0 || p.CropBottom == pictureSize.height());
}

bool IsResizeNeutral(const TAdjustParameters &p)
{
    const bool newWidth = p.ResizeWidth != 0 && p.ResizeWidth != p.LoadedSize.width();
    const bool newHeight = p.ResizeHeight != 0 && p.ResizeHeight != p.LoadedSize.height();
    return !newWidth && !newHeight;
}

// Runs a transform that writes a new picture and puts its result in place of the picture.
template <typename Transform>
void Replace(QImage &picture, Transform transform)
{
    QImage result;
    transform(picture, result);
    picture = std::move(result);
}

void Apply(TAdjustKind kind, const TAdjustParameters &p, QImage &picture)
{
    switch (kind) {
    case TAdjustKind::Brightness:
        AdjustBrightness(picture, p.Brightness);
        break;
    case TAdjustKind::Contrast:
        AdjustContrast(picture, p.Contrast);
        break;
    case TAdjustKind::HSL:
        AdjustHSL(picture, p.Hue, p.Saturation, p.Light);
        break;
    case TAdjustKind::Crop:
        Replace(picture, [&](const QImage &source, QImage &target) {
            CropPicture(source, QRect(QPoint(p.CropLeft, p.CropTop), QPoint(p.CropRight, p.CropBottom)),
                        target);
        });
        break;
    case TAdjustKind::Rotate:
        Replace(picture, [&](const QImage &source, QImage &target) {
            RotatePicture(source, p.RotateAngle, target);
        });
        break;
    case TAdjustKind::FlipH:
        FlipHorizontal(picture);
        break;
    case TAdjustKind::FlipV:
        FlipVertical(picture);
        break;
    case TAdjustKind::Resize:
        const QSize size(p.ResizeWidth != 0 ? p.ResizeWidth : picture.width(),
                         p.ResizeHeight != 0 ? p.ResizeHeight : picture.height());
        if (size != picture.size())
            Replace(picture, [&](const QImage &source, QImage &target) {
                Resample(source, size, TResampleFilter::Bicubic, target);
            });
        break;
    }
}

} // namespace

bool IsNeutral(TAdjustKind kind, const TAdjustParameters &p, QSize pictureSize)
{
    switch (kind) {
    case TAdjustKind::Brightness:
        return p.Brightness == 0;
    case TAdjustKind::Contrast:
        return p.Contrast == 0;
    case TAdjustKind::HSL:
        return p.Hue == 0 && p.Saturation == 0 && p.Light == 0;
    case TAdjustKind::Crop:
        return IsCropNeutral(p, pictureSize);
    case TAdjustKind::Rotate:
        return p.RotateAngle == 0;
    case TAdjustKind::FlipH:
        return !p.FlipHorizontal;
    case TAdjustKind::FlipV:
        return !p.FlipVertical;
    case TAdjustKind::Resize:
        return IsResizeNeutral(p);
    }
    return true;
}

void ApplyAdjustments(QImage &picture, TAdjustKinds &kinds, const TAdjustParameters &parameters)
{
    for (TAdjustKind kind : AllAdjustKinds) {
        if (!kinds.Contains(kind))
            continue;
        if (IsNeutral(kind, parameters, picture.size())) {
            kinds.Remove(kind);
            continue;
        }
        picture = InProcessingFormat(picture);
        Apply(kind, parameters, picture);
    }
}
