#pragma once

// The adjust frame's 24 x 24 icons, drawn for the program and kept as SVG in the resources. The
// order is the order of the frame's image list, which its links refer to by number.

#include <QIcon>

enum class TAdjustIcon {
    Color,
    Crop,
    Rotate,
    Resize,
    Brightness,
    ByDegree,
    RotateLeft,
    RotateRight,
    FlipVertical,
    FlipHorizontal,
    Home,
    Save,
    SaveAs,
};

inline constexpr int AdjustIconCount = int(TAdjustIcon::SaveAs) + 1;
inline constexpr QSize AdjustIconSize(24, 24);

QIcon AdjustIcon(TAdjustIcon icon);
