/*
 * Checks how SetDesktopWallpaper hands a picture to each desktop's tool. SetUp writes a shell
 * script under every tool name into a bin folder placed first on PATH; the script appends its own
 * name and arguments to the record file and prints the answers the wallpaper code asks for. Each
 * test then picks its desktop by setting XDG_CURRENT_DESKTOP, and Calls parses the record back
 * into argument lists that are compared with expected calls whose placeholders Expand fills in.
 * The picture's name carries quotes, spaces and a $(touch pwned) substitution, and TearDown fails
 * any test that leaves a pwned file in the root, which is also the working folder. Further tests
 * cover failing, hanging and missing tools, DetectDesktop's choice from an environment, and
 * GVariantString quoting.
 */
#include "Wallpaper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Stand-ins for the desktop tools: each records its name and arguments (NUL-separated, a call
// ended by \1) and answers the queries the wallpaper code makes.
const char *const StandIn = R"(#!/bin/sh
printf '%s\0' "${0##*/}" "$@" >> "$GLIMMORA_TOOL_RECORD"
printf '\1' >> "$GLIMMORA_TOOL_RECORD"
case "$1" in
  list-keys) printf 'picture-options\npicture-uri\npicture-uri-dark\n' ;;
  -c) [ "$3" = -l ] && printf '%s\n' /backdrop/screen0/monitorHDMI-1/workspace0/last-image \
        /backdrop/screen0/monitorHDMI-1/workspace0/image-style \
        /backdrop/screen0/monitorHDMI-1/workspace1/last-image /backdrop/screen0/monitorDP-2/workspace0/last-image ;;
esac
if [ -n "$GLIMMORA_TOOL_SLEEP" ]; then exec sleep "$GLIMMORA_TOOL_SLEEP"; fi
if [ -n "$GLIMMORA_TOOL_EXIT" ]; then echo "the stand-in was told to fail" >&2; exit "$GLIMMORA_TOOL_EXIT"; fi
exit 0
)";

// SetUp installs the same script under each of these names. A name left out here would be looked
// up in the host's PATH instead.
const QStringList Tools{"gsettings", "dbus-send", "xfconf-query", "pcmanfm-qt", "feh"};
// The name holds a single quote, double quotes, spaces and a command substitution. A call that
// builds a quoted string without escaping, or that passes the name through a shell, shows up
// either as a changed argument or as a pwned file.
const QString FileName = R"(it's "my" wall $(touch pwned).bmp)";
// FileName as it appears inside the file URI: only the spaces and double quotes are
// percent-encoded (%20, %22), while the apostrophe, $ and parentheses stay literal.
const QString EncodedFileName = R"(it's%20%22my%22%20wall%20$(touch%20pwned).bmp)";

class WallpaperTest : public testing::Test {
protected:
    // The temporary folder is deleted with all its contents when the fixture is destroyed. It
    // holds bin, walls, the record file and, if a call ever ran the name as a command, pwned.
    QTemporaryDir Root;
    QString Bin;
    QString Picture;
    QString Uri;
    // These values are read when the fixture is constructed, before SetUp prepends Bin. TearDown
    // can therefore restore the host's PATH and folder even after tests that cut PATH down to Bin
    // alone.
    QByteArray SavedPath = qgetenv("PATH");
    QString SavedFolder = QDir::currentPath();

    void SetUp() override
    {
        // An ASSERT that fails in SetUp ends the test before its body runs.
        ASSERT_TRUE(Root.isValid());
        Bin = Root.filePath("bin");
        QDir().mkpath(Bin);
        for (const QString &tool : Tools)
            InstallStandIn(tool);
        QDir().mkpath(Root.filePath("walls"));
        Picture = Root.filePath("walls/" + FileName);
        Uri = "file://" + Root.filePath("walls/" + EncodedFileName);
        // Bin comes first, so each tool name resolves to the recording script rather than to a
        // host program.
        qputenv("PATH", QFile::encodeName(Bin) + ":" + SavedPath);
        // The script appends with >>, so calls collect in order over one test. The file does not
        // exist until the first call, and Calls reads a missing file as no calls.
        qputenv("GLIMMORA_TOOL_RECORD", QFile::encodeName(Root.filePath("record")));
        // These variables are cleared so the host's desktop cannot leak in, and so each test
        // starts with tools that exit 0 at once. Each test sets only what it needs.
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GLIMMORA_TOOL_EXIT", "GLIMMORA_TOOL_SLEEP"})
            qunsetenv(name);
        // A command substitution run by a shell would create pwned here, inside the root, which is
        // where TearDown looks for it.
        QDir::setCurrent(Root.path());
    }

    void TearDown() override
    {
        qputenv("PATH", SavedPath);
        QDir::setCurrent(SavedFolder);
        EXPECT_FALSE(QFile::exists(Root.filePath("pwned"))) << "a file name was run as a command";
    }

    void InstallStandIn(const QString &tool)
    {
        QFile script(QDir(Bin).filePath(tool));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(StandIn);
        script.close();
        // Without the owner execute bit, the PATH lookup could not run the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Every recorded call: the tool's name, then its arguments.
    std::vector<QStringList> Calls() const
    {
        QFile record(Root.filePath("record"));
        if (!record.open(QIODevice::ReadOnly))
            return {};
        std::vector<QStringList> calls;
        // Splitting on \1 leaves an empty piece after the last call's terminator, and the isEmpty
        // check drops it.
        for (const QByteArray &call : record.readAll().split('\1')) {
            if (call.isEmpty())
                continue;
            QStringList words;
            // printf '%s\0' ends every word with a NUL, so chopped(1) removes the final one before
            // the split; without it, each call would gain an empty last word. Example:
            // "feh\0--bg-center\0/p\0" becomes {feh, --bg-center, /p}.
            for (const QByteArray &word : call.chopped(1).split('\0'))
                words << QFile::decodeName(word);
            calls.push_back(words);
        }
        return calls;
    }

    // Placeholders of expected calls: %PATH% is the picture's path, %URI% its file URI, %WALLS%
    // its folder.
    QStringList Expand(QStringList call) const
    {
        // Example: {"-s", "%PATH%"} becomes "-s" followed by the absolute picture path. Words
        // without a placeholder pass through unchanged.
        for (QString &word : call)
            word.replace("%PATH%", Picture).replace("%URI%", Uri).replace("%WALLS%", Root.filePath("walls"));
        return call;
    }
};

// One parameter row holds the XDG_CURRENT_DESKTOP value to set and the exact tool calls expected,
// in order, with placeholders still in place for Expand.
struct TDesktopCalls {
    const char *currentDesktop;
    std::vector<QStringList> calls;
};

class WallpaperCallsTest : public WallpaperTest, public testing::WithParamInterface<TDesktopCalls> {};

TEST_P(WallpaperCallsTest, ToolGetsExactlyThePicturePath)
{
    // SetUp has already cleared DESKTOP_SESSION, so it stays unset for every row.
    qputenv("XDG_CURRENT_DESKTOP", GetParam().currentDesktop);
    SetDesktopWallpaper(Picture);

    std::vector<QStringList> expected;
    for (const QStringList &call : GetParam().calls)
        expected.push_back(Expand(call));
    // The whole list is compared, so an extra, missing or reordered call fails the row just as a
    // changed argument does.
    EXPECT_EQ(Calls(), expected);
}

// What every desktop of GNOME's lineage is given for the settings schema.
std::vector<QStringList> GnomeCalls(const QString &schema)
{
    // This is the gsettings value expected for the GNOME family: the percent-encoded URI wrapped
    // in single quotes, with the apostrophe escaped as \', following the GVariantString rule
    // tested at the end of the file.
    const QString uri = R"('file://%WALLS%/it\'s%20%22my%22%20wall%20$(touch%20pwned).bmp')";
    // The list-keys query comes between the two sets. The script's answer to it includes
    // picture-uri-dark, and the dark key is expected to be set after that answer.
    return {{"gsettings", "set", schema, "picture-uri", uri},
            {"gsettings", "list-keys", schema},
            {"gsettings", "set", schema, "picture-uri-dark", uri}};
}

// MATE gets the plain path, quoted but not encoded. For XFCE, the script's -l answer lists three
// last-image properties and one image-style property; only the last-image ones are expected to be
// set, in the listed order. The empty row and the Hyprland row both expect feh --bg-center.
INSTANTIATE_TEST_SUITE_P(
    Desktops, WallpaperCallsTest,
    testing::Values(
        TDesktopCalls{"ubuntu:GNOME", GnomeCalls("org.gnome.desktop.background")},
        TDesktopCalls{"Budgie:GNOME", GnomeCalls("org.gnome.desktop.background")},
        TDesktopCalls{"X-Cinnamon", GnomeCalls("org.cinnamon.desktop.background")},
        TDesktopCalls{"MATE",
                      {{"gsettings", "set", "org.mate.background", "picture-filename",
                        R"('%WALLS%/it\'s "my" wall $(touch pwned).bmp')"}}},
        TDesktopCalls{"XFCE",
                      {{"xfconf-query", "-c", "xfce4-desktop", "-l"},
                       {"xfconf-query", "-c", "xfce4-desktop", "-p",
                        "/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "-s", "%PATH%"},
                       {"xfconf-query", "-c", "xfce4-desktop", "-p",
                        "/backdrop/screen0/monitorHDMI-1/workspace1/last-image", "-s", "%PATH%"},
                       {"xfconf-query", "-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitorDP-2/workspace0/last-image",
                        "-s", "%PATH%"}}},
        TDesktopCalls{"LXQt", {{"pcmanfm-qt", "--set-wallpaper", "%PATH%"}}},
        TDesktopCalls{"", {{"feh", "--bg-center", "%PATH%"}}},
        TDesktopCalls{"Hyprland", {{"feh", "--bg-center", "%PATH%"}}}));

TEST_F(WallpaperTest, PlasmaGetsTheFileUriAsAScriptString)
{
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    SetDesktopWallpaper(Picture);

    const std::vector<QStringList> calls = Calls();
    ASSERT_EQ(calls.size(), 1u);
    const QStringList &call = calls[0];
    // There are eight words: the tool name, six fixed options with the method name, and the script
    // text as the last argument.
    ASSERT_EQ(call.size(), 8);
    EXPECT_EQ(call.mid(0, 7), QStringList({"dbus-send", "--session", "--dest=org.kde.plasmashell", "--type=method_call",
                                           "--print-reply", "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript"}));
    // Only the opening of the script and the line that writes the URI are fixed by the test; the
    // rest of the script text is left open.
    EXPECT_TRUE(call[7].startsWith("string:var all = desktops();")) << call[7].toStdString();
    // Expand works on a list, so the single pattern is wrapped in one and taken back with [0]. The
    // expected text holds the encoded URI in double quotes, where %22 stands for the name's own
    // double quotes.
    EXPECT_TRUE(call[7].contains(Expand({R"(d.writeConfig('Image', "%URI%");)"})[0])) << call[7].toStdString();
}

TEST_F(WallpaperTest, FailingToolIsReportedWithItsMessage)
{
    qputenv("XDG_CURRENT_DESKTOP", "LXQt");
    // The script prints its message to stderr before it exits with this code. The error text must
    // carry both the code and that message.
    qputenv("GLIMMORA_TOOL_EXIT", "3");
    try {
        SetDesktopWallpaper(Picture);
        FAIL() << "no error";
    } catch (const EWallpaperError &error) {
        const QString message = error.what();
        EXPECT_TRUE(message.startsWith("Cannot set the wallpaper: ")) << error.what();
        EXPECT_TRUE(message.contains("\"pcmanfm-qt\" failed (exit code 3)")) << error.what();
        EXPECT_TRUE(message.contains("the stand-in was told to fail")) << error.what();
    }
}

TEST_F(WallpaperTest, ToolThatDoesNotFinishIsStopped)
{
    qputenv("XDG_CURRENT_DESKTOP", "MATE");
    // The script execs sleep 60, far past the 200 ms limit passed below, so the call can only end
    // by being stopped.
    qputenv("GLIMMORA_TOOL_SLEEP", "60");
    try {
        SetDesktopWallpaper(Picture, 200ms);
        FAIL() << "no error";
    } catch (const EWallpaperError &error) {
        // MATE's only expected call is to gsettings, so gsettings is the program named in the
        // message.
        EXPECT_STREQ(error.what(), "Cannot set the wallpaper: \"gsettings\" did not finish in time.");
    }
}

TEST_F(WallpaperTest, MissingToolIsNamed)
{
    QFile::remove(QDir(Bin).filePath("xfconf-query"));
    // PATH is cut down to Bin, so no host xfconf-query can be found once the script is removed.
    qputenv("PATH", QFile::encodeName(Bin));
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    // The inner catch checks the message and then rethrows, so EXPECT_THROW still confirms the
    // type. Without the rethrow, EXPECT_THROW would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                SetDesktopWallpaper(Picture);
            } catch (const EWallpaperError &error) {
                EXPECT_STREQ(error.what(), "Cannot set the wallpaper: the program \"xfconf-query\" is not installed.");
                throw;
            }
        },
        EWallpaperError);
}

TEST_F(WallpaperTest, NoDesktopAndNoFehIsAClearMessage)
{
    QFile::remove(QDir(Bin).filePath("feh"));
    // No desktop variable is set, and feh, which the empty-desktop row falls back to, cannot be
    // found.
    qputenv("PATH", QFile::encodeName(Bin));
    EXPECT_THROW(
        {
            try {
                SetDesktopWallpaper(Picture);
            } catch (const EWallpaperError &error) {
                EXPECT_TRUE(QString(error.what()).contains("no supported desktop was found")) << error.what();
                throw;
            }
        },
        EWallpaperError);
    // Any run of the script creates the record file, so an empty result means no tool was started
    // at all.
    EXPECT_TRUE(Calls().empty());
}

// DetectDesktop is given an environment object rather than reading the process's, so these rows
// need no fixture.
struct TDetectCase {
    const char *currentDesktop;
    const char *session;
    TDesktop desktop;
};

class DetectDesktopTest : public testing::TestWithParam<TDetectCase> {};

TEST_P(DetectDesktopTest, NamesTheRunningDesktop)
{
    QProcessEnvironment environment;
    // An empty string in a row means the variable is absent, not that it is set to an empty value.
    if (*GetParam().currentDesktop)
        environment.insert("XDG_CURRENT_DESKTOP", GetParam().currentDesktop);
    if (*GetParam().session)
        environment.insert("DESKTOP_SESSION", GetParam().session);
    EXPECT_EQ(DetectDesktop(environment), GetParam().desktop);
}

// In these rows, a known XDG_CURRENT_DESKTOP decides the result, and colon lists such as
// ubuntu:GNOME give Gnome. DESKTOP_SESSION decides when that variable is empty or unrecognised, so
// Hyprland with mate gives Mate. Unknown results when neither variable matches.
INSTANTIATE_TEST_SUITE_P(Environments, DetectDesktopTest,
                         testing::Values(TDetectCase{"GNOME", "", TDesktop::Gnome},
                                         TDetectCase{"ubuntu:GNOME", "ubuntu", TDesktop::Gnome},
                                         TDetectCase{"Budgie:GNOME", "", TDesktop::Gnome},
                                         TDetectCase{"X-Cinnamon", "cinnamon", TDesktop::Cinnamon},
                                         TDetectCase{"MATE", "", TDesktop::Mate},
                                         TDetectCase{"KDE", "plasmawayland", TDesktop::Plasma},
                                         TDetectCase{"XFCE", "", TDesktop::Xfce},
                                         TDetectCase{"LXQt", "", TDesktop::Lxqt},
                                         TDetectCase{"", "plasma", TDesktop::Plasma},
                                         TDetectCase{"", "xfce", TDesktop::Xfce},
                                         TDetectCase{"Hyprland", "mate", TDesktop::Mate},
                                         TDetectCase{"Hyprland", "", TDesktop::Unknown},
                                         TDetectCase{"", "", TDesktop::Unknown}));

TEST(GVariantStringTest, QuotesAndEscapes)
{
    EXPECT_EQ(GVariantString("plain"), "'plain'");
    EXPECT_EQ(GVariantString(R"(it's a \ "x")"), R"('it\'s a \\ "x"')");
}

} // namespace
