/*
 * Checks the path helpers against tables of input and expected output, and checks the folder
 * lookups by pointing environment variables at temporary directories. A TScopedEnv sets each
 * variable for one test and restores it afterwards. Native turns a Qt path into the byte string
 * the helpers are compared with. Each folder test declares its temporary directory before the
 * TScopedEnv objects that point into it, so the variables are restored before that directory is
 * removed.
 */
#include "PathFunctions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <utility>

namespace {

// One input path and the result expected for it; the three table tests share this shape.
struct TPathCase {
    const char *path;
    const char *expected;
};

TEST(PathFunctionsTest, AddPathDelimiter)
{
    // A lone letter is taken as a drive and gets ":\" ("c" gives "c:\"), but "1" only gets "\". A
    // path containing "/" gets "/", any other gets "\". Empty input stays empty, and a path
    // already ending in either delimiter is returned unchanged.
    const TPathCase cases[] = {
        {"", ""},
        {"C:\\Photos", "C:\\Photos\\"},
        {"c", "c:\\"},
        {"Z", "Z:\\"},
        {"x/y", "x/y/"},
        {"/home/ann", "/home/ann/"},
        {"C:\\Photos\\", "C:\\Photos\\"},
        {"x/y/", "x/y/"},
        {"/", "/"},
        {"1", "1\\"},
    };
    // Streaming the input path names the failing case in the test output.
    for (const TPathCase &c : cases)
        EXPECT_EQ(AddPathDelimiter(c.path), c.expected) << c.path;
}

TEST(PathFunctionsTest, RemovePathDelimiter)
{
    // At most one trailing delimiter is removed ("C:\\" gives "C:\", "/home/ann//" gives
    // "/home/ann/"). A drive root in either slash style and a lone delimiter are kept whole.
    const TPathCase cases[] = {
        {"C:\\", "C:\\"},
        {"c:/", "c:/"},
        {"C:\\Photos\\", "C:\\Photos"},
        {"\\", "\\"},
        {"/", "/"},
        {"ab/", "ab"},
        {"C:\\\\", "C:\\"},
        {"/home/ann//", "/home/ann/"},
        {"/home/ann", "/home/ann"},
        {"", ""},
    };
    for (const TPathCase &c : cases)
        EXPECT_EQ(RemovePathDelimiter(c.path), c.expected) << c.path;
}

TEST(PathFunctionsTest, ExtractFileNameTakesWhatFollowsTheLastSlash)
{
    // Only "/" separates: backslashes and colons stay in the name, and a path ending in "/" gives
    // an empty name.
    const TPathCase cases[] = {
        {"/photos/2020/IMG_1.JPG", "IMG_1.JPG"},
        {"a\\b:c.jpg", "a\\b:c.jpg"},
        {"/photos/a\\b.jpg", "a\\b.jpg"},
        {"name.png", "name.png"},
        {"/photos/", ""},
        {"", ""},
    };
    for (const TPathCase &c : cases)
        EXPECT_EQ(ExtractFileName(c.path), c.expected) << c.path;
}

// Sets an environment variable for the life of the object.
class TScopedEnv {
public:
    // The old value and whether it was set are read in the initialiser list, before the body
    // overwrites the variable.
    TScopedEnv(const char *name, const QString &value)
        : FName(name), FOld(qgetenv(name)), FWasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    // Keeping FWasSet apart from FOld lets a variable that was unset be removed again rather than
    // left set to an empty value.
    ~TScopedEnv()
    {
        if (FWasSet)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char *FName;
    QByteArray FOld;
    bool FWasSet;
};

// QFile::encodeName gives the local 8-bit file name encoding, the form the helpers return as
// std::string.
std::string Native(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

TEST(PathFunctionsTest, TempFolderEndsInADelimiter)
{
    QTemporaryDir folder;
    const TScopedEnv tmp("TMPDIR", folder.path());
    // The expected result is the temporary folder followed by exactly one "/".
    EXPECT_EQ(GetTempFolder(), Native(folder.path()) + "/");
}

TEST(PathFunctionsTest, AppDataFolderIsTheDataHomeEvenBeforeItExists)
{
    QTemporaryDir folder;
    // "not-yet/share" is never created, so this shows the lookup does not require the folder to
    // exist.
    const QString dataHome = folder.path() + "/not-yet/share";
    const TScopedEnv env("XDG_DATA_HOME", dataHome);
    EXPECT_EQ(GetAppDataFolder(), Native(dataHome));
}

TEST(PathFunctionsTest, SpecialFoldersComeFromTheUserFoldersAndMustExist)
{
    QTemporaryDir home;
    const TScopedEnv homeEnv("HOME", home.path());
    const TScopedEnv configEnv("XDG_CONFIG_HOME", home.path() + "/.config");
    const TScopedEnv dataEnv("XDG_DATA_HOME", home.path() + "/.local/share");

    // Before the folders are made, each of the three lookups yields no value.
    EXPECT_EQ(GetSpecialFolder(SpecialFolderPictures), std::nullopt);
    EXPECT_EQ(GetSpecialFolder(SpecialFolderDocuments), std::nullopt);
    EXPECT_EQ(GetSpecialFolder(SpecialFolderAppData), std::nullopt);

    QDir(home.path()).mkpath("Pictures");
    QDir(home.path()).mkpath("Documents");
    QDir(home.path()).mkpath(".local/share");
    EXPECT_EQ(GetSpecialFolder(SpecialFolderPictures), Native(home.path() + "/Pictures"));
    EXPECT_EQ(GetSpecialFolder(SpecialFolderDocuments), Native(home.path() + "/Documents"));
    EXPECT_EQ(GetSpecialFolder(SpecialFolderAppData), Native(home.path() + "/.local/share"));
    // An id that is not a known folder yields no value even though the folders now exist.
    EXPECT_EQ(GetSpecialFolder(12345), std::nullopt);
}

TEST(PathFunctionsTest, PicturesFolderFollowsTheUserDirsFile)
{
    QTemporaryDir home;
    const TScopedEnv homeEnv("HOME", home.path());
    const TScopedEnv configEnv("XDG_CONFIG_HOME", home.path() + "/.config");
    // The config folder has to exist for the user-dirs file to be written into it, and "Fotos" has
    // to exist because the lookup only returns folders that do.
    QDir(home.path()).mkpath(".config");
    QDir(home.path()).mkpath("Fotos");
    QFile userDirs(home.path() + "/.config/user-dirs.dirs");
    ASSERT_TRUE(userDirs.open(QIODevice::WriteOnly));
    userDirs.write("XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    userDirs.close();

    // "$HOME" in the file is expanded to the HOME set above, giving home.path() + "/Fotos".
    EXPECT_EQ(GetSpecialFolder(SpecialFolderPictures), Native(home.path() + "/Fotos"));
}

} // namespace
