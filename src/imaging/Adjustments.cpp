#include "Adjustments.h"

#include "PixelBands.h"
#include "ProcessorColour.h"
#include "ProcessorGeometry.h"
#include "Resample.h"

#include <QRect>

#include <optional>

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

// The size Resize makes of a picture of the current size: 0 keeps that side.
QSize ResizedSize(const TAdjustParameters &p, QSize current)
{
    return {p.ResizeWidth != 0 ? p.ResizeWidth : current.width(), p.ResizeHeight != 0 ? p.ResizeHeight : current.height()};
}

// target made a copy of source's pixels in a buffer of its own.
void CopyInto(const QImage &source, QImage &target)
{
    PrepareTarget(target, source.width(), source.height(), source.format());
    CopyPixels(PixelRows(source), 0, 0, PixelRows(target));
}

// Applies a kind that changes the picture to source, with the result in target (which must not
// share source's pixels).
// A colour kind makes shrunk's copy on the way when shrunk is given.
void ApplyInto(TAdjustKind kind, const TAdjustParameters &p, const QImage &source, QImage &target,
               TShrunkCopy *shrunk = nullptr)
{
    switch (kind) {
    case TAdjustKind::Brightness:
        return AdjustBrightness(source, target, p.Brightness, shrunk);
    case TAdjustKind::Contrast:
        return AdjustContrast(source, target, p.Contrast, shrunk);
    case TAdjustKind::HSL:
        return AdjustHSL(source, target, p.Hue, p.Saturation, p.Light, shrunk);
    case TAdjustKind::Crop:
        return CropPicture(source, QRect(QPoint(p.CropLeft, p.CropTop), QPoint(p.CropRight, p.CropBottom)), target);
    case TAdjustKind::Rotate:
        return RotatePicture(source, p.RotateAngle, target);
    case TAdjustKind::FlipH:
        CopyInto(source, target);
        return FlipHorizontal(target);
    case TAdjustKind::FlipV:
        CopyInto(source, target);
        return FlipVertical(target);
    case TAdjustKind::Resize:
        const QSize size = ResizedSize(p, source.size());
        if (size == source.size())
            return CopyInto(source, target);
        return Resample(source, size, TResampleFilter::Bicubic, target);
    }
}

// Applies a kind that changes the picture in place: the colour kinds and flips on its own
// pixels, the others through a new picture that takes its place. A colour kind makes shrunk's
// copy on the way when shrunk is given.
void Apply(TAdjustKind kind, const TAdjustParameters &p, QImage &picture, TShrunkCopy *shrunk = nullptr)
{
    switch (kind) {
    case TAdjustKind::Brightness:
        return AdjustBrightness(picture, p.Brightness, shrunk);
    case TAdjustKind::Contrast:
        return AdjustContrast(picture, p.Contrast, shrunk);
    case TAdjustKind::HSL:
        return AdjustHSL(picture, p.Hue, p.Saturation, p.Light, shrunk);
    case TAdjustKind::FlipH:
        return FlipHorizontal(picture);
    case TAdjustKind::FlipV:
        return FlipVertical(picture);
    case TAdjustKind::Resize:
        if (ResizedSize(p, picture.size()) == picture.size())
            return;
        [[fallthrough]];
    case TAdjustKind::Crop:
    case TAdjustKind::Rotate:
        QImage result;
        ApplyInto(kind, p, picture, result);
        picture = std::move(result);
        return;
    }
}

// Calls apply(kind) for each kind of the set, in kind order, that changes a picture of the size
// currentSize() gives at that moment, and removes the other kinds from the set.
template <typename CurrentSize, typename ApplyKind>
void ApplyChangingKinds(TAdjustKinds &kinds, const TAdjustParameters &parameters, CurrentSize currentSize,
                        ApplyKind apply)
{
    for (TAdjustKind kind : AllAdjustKinds) {
        if (!kinds.Contains(kind))
            continue;
        if (IsNeutral(kind, parameters, currentSize()))
            kinds.Remove(kind);
        else
            apply(kind);
    }
}

bool IsColourKind(TAdjustKind kind)
{
    return kind == TAdjustKind::Brightness || kind == TAdjustKind::Contrast || kind == TAdjustKind::HSL;
}

// The kind of the set whose pass writes the result last, when that is a colour kind. Colour
// kinds keep the size, so every kind up to the first that changes the size is judged right at
// the starting size; a kind judged wrongly later comes after that one and decides nothing.
std::optional<TAdjustKind> LastColourKind(TAdjustKinds kinds, const TAdjustParameters &p, QSize size)
{
    std::optional<TAdjustKind> last;
    for (TAdjustKind kind : AllAdjustKinds) {
        if (kinds.Contains(kind) && !IsNeutral(kind, p, size))
            last = kind;
    }
    return last && IsColourKind(*last) ? last : std::nullopt;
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
    ApplyChangingKinds(kinds, parameters, [&] { return picture.size(); }, [&](TAdjustKind kind) {
        picture = InProcessingFormat(picture);
        Apply(kind, parameters, picture);
    });
}

void ApplyAdjustments(const QImage &source, QImage &target, TAdjustKinds &kinds, const TAdjustParameters &parameters,
                      TShrunkCopy *shrunk)
{
    const std::optional<TAdjustKind> shrinking = shrunk ? LastColourKind(kinds, parameters, source.size())
                                                        : std::nullopt;
    if (shrunk && !shrinking)
        shrunk->picture = QImage();
    bool written = false;
    ApplyChangingKinds(kinds, parameters, [&] { return written ? target.size() : source.size(); },
                       [&](TAdjustKind kind) {
                           TShrunkCopy *copy = kind == shrinking ? shrunk : nullptr;
                           if (written)
                               Apply(kind, parameters, target, copy);
                           else
                               ApplyInto(kind, parameters, InProcessingFormat(source), target, copy);
                           written = true;
                       });
    if (!written)
        target = source;
}
