#pragma once

// The colour schemes of the menus, toolbars and docks, in the order in which they are
// registered: "Default" (the desktop's own look) first, then the program's schemes.

#include <QPalette>
#include <QString>
#include <QStringList>

struct TTheme {
    QString Name;
    QPalette Palette;
    QString StyleSheet;
};

QStringList ThemeNames();
// The theme of that name, exactly as registered; an unknown name throws std::invalid_argument.
TTheme FindTheme(const QString &name);
// Makes the theme the look of the whole application: every menu, toolbar and dock redraws in it.
void ApplyTheme(const QString &name);

// Widgets that stand for a dock of toolbars carry this property, so the schemes can paint them.
inline constexpr char DockProperty[] = "themeDock";
