/*
 * Path helpers that treat both slash and backslash as delimiters and treat a lone letter as a
 * drive. The file also finds the program's folders: the executable's folder, the temporary folder,
 * the data folder and three special folders. These come from Qt's standard locations and are
 * converted with the local file-name encoding.
 */
#include "PathFunctions.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <filesystem>

namespace {

bool IsDelimiter(char c)
{
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDriveRoot(std::string_view path)
{
    return path.size() == 3 && IsAsciiLetter(path[0]) && path[1] == ':' && IsDelimiter(path[2]);
}

std::optional<QStandardPaths::StandardLocation> LocationOf(int folderId)
{
    switch (folderId) {
    case SpecialFolderDocuments:
        return QStandardPaths::DocumentsLocation;
    case SpecialFolderAppData:
        return QStandardPaths::GenericDataLocation;
    case SpecialFolderPictures:
        return QStandardPaths::PicturesLocation;
    default:
        return std::nullopt;
    }
}

} // namespace

std::string AddPathDelimiter(std::string_view path)
{
    // An empty path stays empty, and a path already ending in a delimiter is returned unchanged.
    if (path.empty() || IsDelimiter(path.back()))
        return std::string(path);
    // A single letter is taken as a drive, so "C" becomes "C:\".
    if (path.size() == 1 && IsAsciiLetter(path[0]))
        return std::string(path) + ":\\";
    // The added delimiter follows the path: "a/b" becomes "a/b/", while "a\b" becomes "a\b\".
    return std::string(path) + (path.find('/') != std::string_view::npos ? '/' : '\\');
}

std::string RemovePathDelimiter(std::string_view path)
{
    // A single character such as "/" and a drive root such as "C:\" keep their delimiter. Only one
    // delimiter is removed, so "a//" becomes "a/".
    if (path.size() < 2 || !IsDelimiter(path.back()) || IsDriveRoot(path))
        return std::string(path);
    return std::string(path.substr(0, path.size() - 1));
}

std::string ExtractFileName(std::string_view path)
{
    // Only '/' splits the path here, so "a\b" is returned whole.
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string GetExecutableFolder()
{
    std::error_code error;
    // When the link cannot be read, the path is empty, and AddPathDelimiter then returns the empty
    // string.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return AddPathDelimiter(executable.parent_path().string());
}

std::string GetTempFolder()
{
    return AddPathDelimiter(QFile::encodeName(QDir::tempPath()).toStdString());
}

std::string GetAppDataFolder()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a writable data location the temporary folder is used. The data folder itself is
    // returned without an added delimiter.
    if (dataHome.isEmpty())
        return GetTempFolder();
    return QFile::encodeName(dataHome).toStdString();
}

std::optional<std::string> GetSpecialFolder(int folderId)
{
    const std::optional<QStandardPaths::StandardLocation> location = LocationOf(folderId);
    if (!location)
        return std::nullopt;
    const QString folder = QStandardPaths::writableLocation(*location);
    // A location that Qt names but that is not an existing folder counts as none.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    return QFile::encodeName(folder).toStdString();
}
