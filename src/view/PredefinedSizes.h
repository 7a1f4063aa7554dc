#pragma once

// The target sizes offered on the resize page, and how sizes are written there.

#include <QSize>
#include <QString>

#include <array>

struct TPredefinedSize {
    const char *Name;
    int Width;
    int Height;
};

inline constexpr std::array<TPredefinedSize, 6> PredefinedSizes = {{
    {"Document - Large", 1024, 768},
    {"Document - Small", 800, 600},
    {"Web - Large", 640, 480},
    {"Web - Small", 448, 336},
    {"E-mail - Large", 314, 235},
    {"E-mail - Small", 160, 160},
}};

// "1024 x 768"
QString SizeText(QSize size);
// "Document - Large (1024 x 768 px)"
QString PredefinedSizeText(const TPredefinedSize &size);
