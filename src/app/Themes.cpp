/*
 * Turns a table of colour schemes into application themes. Each scheme gives a palette built on
 * the style's standard one and a style sheet for menus, tool bars and dock widgets, while
 * "Default" gives the standard palette and no style sheet. ThemeNames lists the names FindTheme
 * accepts, and ApplyTheme installs the theme it finds.
 */
#include "Themes.h"

#include <QApplication>
#include <QStyle>

#include <stdexcept>

namespace {

// The colours a scheme is made of; gradients run from the first colour at the top to the
// second at the bottom.
struct TSchemeColors {
    const char *Name;
    const char *Face;
    const char *DockTop, *DockBottom;
    const char *BarTop, *BarBottom;
    const char *BarBorder;
    const char *MenuBack, *MenuStripe;
    const char *HotTop, *HotBottom, *HotBorder;
    const char *DownTop, *DownBottom;
    const char *Text, *DisabledText;
};

// Each row fills TSchemeColors in field order, from the name to the disabled text colour.
constexpr TSchemeColors Schemes[] = {
    {"Athen", "#e8ebf0", "#f3f5f8", "#d9dfe8", "#fbfcfd", "#dfe5ee", "#aab5c6", "#fbfcfe", "#e3e8f0",
     "#dce8fb", "#bcd2f4", "#5b7fbf", "#a9c3ec", "#8fb0e6", "#1e2a3a", "#98a0ab"},
    {"Nexos2", "#dcdcdc", "#ececec", "#c9c9c9", "#fafafa", "#d2d2d2", "#9a9a9a", "#f7f7f7", "#dedede",
     "#fbf3d3", "#ecd98f", "#a8924a", "#e9cd6c", "#d9b447", "#202020", "#9b9b9b"},
    {"Nexos3", "#cfdadd", "#e4ecee", "#b6c8cd", "#f1f6f7", "#bccfd4", "#7d979e", "#f4f8f9", "#d3e0e3",
     "#c8ecf5", "#8fd0e1", "#2f7f95", "#7cc3d6", "#5aaec4", "#16262b", "#8a9a9e"},
    {"OfficeK", "#eeede5", "#eeede5", "#eeede5", "#f7f6f1", "#e5e3d7", "#b4b09c", "#fcfcf9", "#e7e5dc",
     "#c1d2ee", "#c1d2ee", "#316ac5", "#98b5e2", "#98b5e2", "#000000", "#a19e91"},
    {"Office2003", "#d6e4f7", "#9ebef5", "#c4daf9", "#e3efff", "#87ade4", "#3b619c", "#f6f6f6", "#c9dbf5",
     "#fff3c9", "#ffd58c", "#000080", "#fec36e", "#fe9e4e", "#000000", "#8d8d8d"},
};

QString Gradient(const char *top, const char *bottom)
{
    // From x1:0 y1:0 to x2:0 y2:1, the gradient runs top to bottom over the widget's height.
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(QLatin1String(top), QLatin1String(bottom));
}

QString StyleSheetOf(const TSchemeColors &c)
{
    const QString dock = Gradient(c.DockTop, c.DockBottom);
    const QString bar = Gradient(c.BarTop, c.BarBottom);
    const QString hot = Gradient(c.HotTop, c.HotBottom);
    const QString down = Gradient(c.DownTop, c.DownBottom);
    // The first arg call fills %1 to %9, and the second fills the lowest placeholders left, %10
    // and %11, with the disabled text colour and the tool-bar gradient. Widgets whose DockProperty
    // property is true take the dock gradient. The menu's horizontal gradient has stops at 0.1 and
    // 0.1001, which gives a sharp-edged MenuStripe band over the left tenth and MenuBack beyond
    // it.
    return QStringLiteral(
               "QWidget[%1=\"true\"] { background: %2; }\n"
               "QMenuBar { background: transparent; color: %3; }\n"
               "QMenuBar::item { background: transparent; padding: 3px 8px; border: 1px solid transparent; }\n"
               "QMenuBar::item:selected { background: %4; border: 1px solid %5; }\n"
               "QMenuBar::item:pressed { background: %6; border: 1px solid %5; }\n"
               "QMenu { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %7, stop:0.1 %7,"
               " stop:0.1001 %8, stop:1 %8); border: 1px solid %9; color: %3; padding: 2px; }\n"
               "QMenu::item { padding: 4px 24px 4px 28px; border: 1px solid transparent; }\n"
               "QMenu::item:selected { background: %4; border: 1px solid %5; color: %3; }\n"
               "QMenu::item:disabled { color: %10; }\n"
               "QMenu::separator { height: 1px; background: %9; margin: 3px 4px 3px 28px; }\n"
               "QToolBar { background: %11; border: 1px solid %9; border-radius: 3px; spacing: 1px; padding: 1px; }\n"
               "QToolBar::separator { background: %9; width: 1px; height: 1px; margin: 3px; }\n"
               "QToolButton { background: transparent; color: %3; border: 1px solid transparent;"
               " border-radius: 2px; padding: 1px; }\n"
               "QToolButton:hover { background: %4; border: 1px solid %5; }\n"
               "QToolButton:pressed, QToolButton:checked { background: %6; border: 1px solid %5; }\n"
               "QToolButton:disabled { color: %10; }\n"
               "QToolButton[popupMode=\"1\"] { padding-right: 9px; }\n"
               "QToolButton::menu-button { background: transparent; border: 1px solid transparent; width: 8px; }\n"
               "QToolButton::menu-button:hover { background: %4; border: 1px solid %5; }\n")
        .arg(QLatin1String(DockProperty), dock, QLatin1String(c.Text), hot, QLatin1String(c.HotBorder), down,
             QLatin1String(c.MenuStripe), QLatin1String(c.MenuBack), QLatin1String(c.BarBorder))
        .arg(QLatin1String(c.DisabledText), bar);
}

QPalette PaletteOf(const TSchemeColors &c)
{
    // Only Window, Button and Highlight change; every other role keeps the style's standard
    // colour.
    QPalette palette = QApplication::style()->standardPalette();
    const QColor face(QLatin1String(c.Face));
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::Button, face);
    palette.setColor(QPalette::Highlight, QColor(QLatin1String(c.HotBorder)));
    return palette;
}

} // namespace

QStringList ThemeNames()
{
    // "Default" comes first, then the schemes in table order.
    QStringList names{QStringLiteral("Default")};
    for (const TSchemeColors &scheme : Schemes)
        names << QLatin1String(scheme.Name);
    return names;
}

TTheme FindTheme(const QString &name)
{
    // Names must match exactly, case included; an unknown name throws std::invalid_argument with
    // the name in its message.
    if (name == QLatin1String("Default"))
        return {name, QApplication::style()->standardPalette(), QString()};
    for (const TSchemeColors &scheme : Schemes)
        if (name == QLatin1String(scheme.Name))
            return {name, PaletteOf(scheme), StyleSheetOf(scheme)};
    throw std::invalid_argument("Unknown colour scheme " + name.toStdString());
}

void ApplyTheme(const QString &name)
{
    // The theme is looked up before anything is set, so an unknown name throws with the palette
    // and style sheet unchanged. Default's empty style sheet clears the one a previous scheme set.
    const TTheme theme = FindTheme(name);
    QApplication::setPalette(theme.Palette);
    qApp->setStyleSheet(theme.StyleSheet);
}
