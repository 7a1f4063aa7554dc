#pragma once

// Sets the desktop wallpaper through the running desktop's own tool: gsettings for GNOME,
// Budgie, Cinnamon and MATE, the Plasma shell's scripting call over D-Bus for KDE Plasma,
// xfconf-query for XFCE (every monitor and workspace), pcmanfm-qt for LXQt, and feh where no
// supported desktop runs. Tools are started directly with an argument list, never through a
// shell, so a file name is passed on exactly as it is.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <stdexcept>

enum class TDesktop { Unknown, Gnome, Cinnamon, Mate, Plasma, Xfce, Lxqt };

// The desktop named by XDG_CURRENT_DESKTOP (its first known entry), else by DESKTOP_SESSION.
// Budgie and Unity keep GNOME's settings and count as GNOME.
TDesktop DetectDesktop(const QProcessEnvironment &environment);

// The wallpaper could not be set; the message says why.
class EWallpaperError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes the picture file the wallpaper of the running desktop. Each tool call has timeLimit to
// finish and must exit with status 0. Throws EWallpaperError when no supported desktop runs and
// feh is not installed, or when a tool is missing, fails or does not finish.
void SetDesktopWallpaper(const QString &picturePath, std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

// Text for a GVariant string: in single quotes, with backslashes and quotes escaped.
QString GVariantString(const QString &text);
