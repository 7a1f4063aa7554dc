/*
 * Picks the running desktop from environment names and sets the wallpaper by running that
 * desktop's settings tool through one TToolRunner, which enforces the time limit and a zero exit
 * status. Every failure becomes an EWallpaperError via Fail, so callers see one exception type.
 */
#include "Wallpaper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <array>
#include <utility>

namespace {

struct TDesktopName {
    const char *name; // lower case, as XDG_CURRENT_DESKTOP or DESKTOP_SESSION give it
    TDesktop desktop;
};

// Names are compared lower case, so entries are lower case; several distributions' session names
// map onto the desktop whose settings they use.
constexpr std::array DesktopNames{
    TDesktopName{"gnome", TDesktop::Gnome},        TDesktopName{"gnome-classic", TDesktop::Gnome},
    TDesktopName{"gnome-flashback", TDesktop::Gnome}, TDesktopName{"ubuntu", TDesktop::Gnome},
    TDesktopName{"unity", TDesktop::Gnome},        TDesktopName{"budgie", TDesktop::Gnome},
    TDesktopName{"budgie-desktop", TDesktop::Gnome}, TDesktopName{"x-cinnamon", TDesktop::Cinnamon},
    TDesktopName{"cinnamon", TDesktop::Cinnamon},  TDesktopName{"mate", TDesktop::Mate},
    TDesktopName{"kde", TDesktop::Plasma},         TDesktopName{"plasma", TDesktop::Plasma},
    TDesktopName{"plasmawayland", TDesktop::Plasma}, TDesktopName{"xfce", TDesktop::Xfce},
    TDesktopName{"xubuntu", TDesktop::Xfce},       TDesktopName{"lxqt", TDesktop::Lxqt},
    TDesktopName{"lubuntu", TDesktop::Lxqt},
};

TDesktop DesktopNamed(const QString &name)
{
    // Trimming and lowering make " X-Cinnamon" match "x-cinnamon"; a name not in the table gives
    // Unknown.
    const QString lower = name.trimmed().toLower();
    for (const TDesktopName &known : DesktopNames)
        if (lower == QLatin1String(known.name))
            return known.desktop;
    return TDesktop::Unknown;
}

[[noreturn]] void Fail(const QString &why)
{
    // Every error message starts with the same prefix, e.g. "Cannot set the wallpaper: the program
    // \"feh\" is not installed."
    throw EWallpaperError(QStringLiteral("Cannot set the wallpaper: %1").arg(why).toStdString());
}

// Runs a tool and gives back what it wrote to standard output.
class TToolRunner {
public:
    explicit TToolRunner(std::chrono::milliseconds timeLimit)
        : TimeLimit(timeLimit)
    {
    }

    QString Run(const QString &program, const QStringList &arguments) const
    {
        const QString executable = QStandardPaths::findExecutable(program);
        if (executable.isEmpty())
            Fail(QStringLiteral("the program \"%1\" is not installed.").arg(program));
        QProcess process;
        process.setProgram(executable);
        process.setArguments(arguments);
        // Standard input is the null device, so a tool that reads it sees end of file instead of
        // waiting out the time limit.
        process.setStandardInputFile(QProcess::nullDevice());
        process.start();
        // The limit applies once to starting and again to finishing, so a call can take up to
        // twice timeLimit.
        if (!process.waitForStarted(int(TimeLimit.count())))
            Fail(QStringLiteral("\"%1\" could not be started: %2").arg(program, process.errorString()));
        if (!process.waitForFinished(int(TimeLimit.count()))) {
            process.kill();
            process.waitForFinished();
            Fail(QStringLiteral("\"%1\" did not finish in time.").arg(program));
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            const QString error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
            // Trimmed standard error ends the message, e.g. exit 1 with "No such schema" gives
            // "\"gsettings\" failed (exit code 1): No such schema"; empty standard error gives a
            // full stop.
            Fail(QStringLiteral("\"%1\" failed (exit code %2)%3").arg(program).arg(process.exitCode())
                     .arg(error.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + error));
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

private:
    std::chrono::milliseconds TimeLimit;
};

QString FileUri(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// A string literal for the Plasma shell's script language (JSON's string syntax is valid there).
QString ScriptString(const QString &text)
{
    // The text is wrapped in a one-element JSON array and the brackets stripped: a"b becomes
    // ["a\"b"], then "a\"b" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

void SetGnomeWallpaper(const TToolRunner &tool, const QString &schema, const QString &path)
{
    const QString uri = GVariantString(FileUri(path));
    // The URI is quoted as a GVariant string before it goes to gsettings.
    tool.Run("gsettings", {"set", schema, "picture-uri", uri});
    // Newer versions keep a second picture for the dark style.
    const QStringList keys = tool.Run("gsettings", {"list-keys", schema}).split('\n', Qt::SkipEmptyParts);
    if (keys.contains("picture-uri-dark"))
        tool.Run("gsettings", {"set", schema, "picture-uri-dark", uri});
}

void SetPlasmaWallpaper(const TToolRunner &tool, const QString &path)
{
    const QString script = QStringLiteral(
        "var all = desktops();"
        "for (var i = 0; i < all.length; i++) {"
        " var d = all[i];"
        " d.wallpaperPlugin = 'org.kde.image';"
        " d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
        " d.writeConfig('Image', %1);"
        "}").arg(ScriptString(FileUri(path)));
    // The script goes as one argument, prefixed with dbus-send's string: type, so its quotes and
    // semicolons reach the Plasma shell untouched.
    tool.Run("dbus-send", {"--session", "--dest=org.kde.plasmashell", "--type=method_call", "--print-reply",
                           "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript", "string:" + script});
}

void SetXfceWallpaper(const TToolRunner &tool, const QString &path)
{
    const QString channel = "xfce4-desktop";
    QStringList images;
    for (const QString &line : tool.Run("xfconf-query", {"-c", channel, "-l"}).split('\n', Qt::SkipEmptyParts)) {
        const QString property = line.trimmed();
        // Each /backdrop/.../last-image property is one monitor and workspace; all of them get the
        // picture.
        if (property.startsWith("/backdrop/") && property.endsWith("/last-image"))
            images << property;
    }
    // With none listed, the first monitor's first workspace property is created as a string (-n -t
    // string).
    if (images.isEmpty()) {
        tool.Run("xfconf-query", {"-c", channel, "-p", "/backdrop/screen0/monitor0/workspace0/last-image", "-n", "-t",
                                  "string", "-s", path});
        return;
    }
    for (const QString &property : std::as_const(images))
        tool.Run("xfconf-query", {"-c", channel, "-p", property, "-s", path});
}

} // namespace

TDesktop DetectDesktop(const QProcessEnvironment &environment)
{
    // The first known entry wins: "ubuntu:GNOME" gives Gnome from "ubuntu"; unknown entries are
    // skipped.
    for (const QString &name : environment.value("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
        if (const TDesktop desktop = DesktopNamed(name); desktop != TDesktop::Unknown)
            return desktop;
    return DesktopNamed(environment.value("DESKTOP_SESSION"));
}

QString GVariantString(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled before quotes are escaped, or the backslash added for a quote would
    // be doubled too: it's becomes 'it\'s'.
    escaped.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + escaped + '\'';
}

void SetDesktopWallpaper(const QString &picturePath, std::chrono::milliseconds timeLimit)
{
    const TToolRunner tool(timeLimit);
    switch (DetectDesktop(QProcessEnvironment::systemEnvironment())) {
    case TDesktop::Gnome:
        return SetGnomeWallpaper(tool, "org.gnome.desktop.background", picturePath);
    case TDesktop::Cinnamon:
        return SetGnomeWallpaper(tool, "org.cinnamon.desktop.background", picturePath);
    case TDesktop::Mate:
        tool.Run("gsettings", {"set", "org.mate.background", "picture-filename", GVariantString(picturePath)});
        return;
    case TDesktop::Plasma:
        return SetPlasmaWallpaper(tool, picturePath);
    case TDesktop::Xfce:
        return SetXfceWallpaper(tool, picturePath);
    case TDesktop::Lxqt:
        tool.Run("pcmanfm-qt", {"--set-wallpaper", picturePath});
        return;
    case TDesktop::Unknown:
        break;
    }
    // Checked here so the message names the supported desktops; Run alone would only say feh is
    // missing.
    if (QStandardPaths::findExecutable("feh").isEmpty())
        Fail("no supported desktop was found (GNOME, Budgie, Cinnamon, MATE, KDE Plasma, XFCE or LXQt) and feh "
             "is not installed.");
    tool.Run("feh", {"--bg-center", picturePath});
}
