/*
 * Maps each TAdjustIcon to its SVG under :/adjust/; Names must follow the enum's order, one name
 * per icon.
 */
#include "AdjustIcons.h"

#include <array>

QIcon AdjustIcon(TAdjustIcon icon)
{
    static constexpr std::array<const char *, AdjustIconCount> Names = {
        "color",  "crop",       "rotate",      "resize",       "brightness",     "bydegree", "rotateleft",
        "rotateright", "flipvertical", "fliphorizontal", "home", "save", "saveas",
    };
    return QIcon(QStringLiteral(":/adjust/%1.svg").arg(QLatin1String(Names[std::size_t(icon)])));
}
