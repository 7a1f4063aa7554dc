#pragma once

#include "BandShrink.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <initializer_list>

// The kinds of adjustment, in the order in which they are applied.
enum class TAdjustKind : uint8_t { Brightness, Contrast, HSL, Crop, Rotate, FlipH, FlipV, Resize };

constexpr TAdjustKind AllAdjustKinds[] = {
    TAdjustKind::Brightness, TAdjustKind::Contrast, TAdjustKind::HSL,   TAdjustKind::Crop,
    TAdjustKind::Rotate,     TAdjustKind::FlipH,    TAdjustKind::FlipV, TAdjustKind::Resize,
};

// A set of kinds in one byte: bit n stands for the kind of order n.
class TAdjustKinds {
public:
    constexpr TAdjustKinds() = default;
    constexpr TAdjustKinds(std::initializer_list<TAdjustKind> kinds)
    {
        for (TAdjustKind kind : kinds)
            Add(kind);
    }

    constexpr bool Contains(TAdjustKind kind) const { return (bits & Bit(kind)) != 0; }
    constexpr bool IsEmpty() const { return bits == 0; }
    constexpr uint8_t Byte() const { return bits; }
    constexpr void Add(TAdjustKind kind) { bits = uint8_t(bits | Bit(kind)); }
    constexpr void Remove(TAdjustKind kind) { bits = uint8_t(bits & ~Bit(kind)); }

    constexpr TAdjustKinds operator|(TAdjustKinds other) const { return FromByte(bits | other.bits); }
    constexpr TAdjustKinds operator-(TAdjustKinds other) const { return FromByte(bits & ~other.bits); }
    constexpr bool operator==(const TAdjustKinds &) const = default;

private:
    static constexpr uint8_t Bit(TAdjustKind kind) { return uint8_t(1u << unsigned(kind)); }
    static constexpr TAdjustKinds FromByte(unsigned byte)
    {
        TAdjustKinds kinds;
        kinds.bits = uint8_t(byte);
        return kinds;
    }

    uint8_t bits = 0;
};

// The parameters of every kind; all neutral as constructed.
struct TAdjustParameters {
    int Brightness = 0; // -255..255
    int Contrast = 0;   // -100..100
    int Hue = 0;        // degrees, -180..180
    int Saturation = 0; // percent, -100..100
    int Light = 0;      // percent, -100..100
    // Columns CropLeft..CropRight and rows CropTop..CropBottom are kept, both ends included.
    int CropLeft = 0;
    int CropTop = 0;
    int CropRight = 0;
    int CropBottom = 0;
    int RotateAngle = 0; // degrees, counter-clockwise
    bool FlipHorizontal = false;
    bool FlipVertical = false;
    int ResizeWidth = 0; // 0 keeps the width as it is
    int ResizeHeight = 0; // 0 keeps the height as it is
    QSize LoadedSize;     // the picture's size as read from its file
};

// Whether the kind leaves a picture of pictureSize (as the earlier kinds left it) unchanged.
bool IsNeutral(TAdjustKind kind, const TAdjustParameters &parameters, QSize pictureSize);

// Applies the kinds of the set to the picture in kind order, each to the picture as the earlier
// ones left it, and removes from the set the kinds that turn out neutral. The picture is
// brought into Format_RGB32 or Format_ARGB32 before the first kind that changes it.
void ApplyAdjustments(QImage &picture, TAdjustKinds &kinds, const TAdjustParameters &parameters);

// The same, from source into target: the first kind that changes the picture reads source and
// writes target (keeping target's buffer when it has the result's size and format and nobody
// else holds it), the later ones work on target. When no kind changes anything, target becomes
// a shared copy of source. target must not be source.
// When shrunk is given and the last pass is a colour adjustment, that pass also makes shrunk's
// screen-sized copy of target (see ProcessorColour.h); otherwise shrunk's picture becomes null.
void ApplyAdjustments(const QImage &source, QImage &target, TAdjustKinds &kinds, const TAdjustParameters &parameters,
                      TShrunkCopy *shrunk = nullptr);
