/*
 * Converts between paths and TItemIdList values, with My Computer as an empty path standing above
 * the file-system root. It also lists the roots that My Computer shows: the root, the home folder
 * and the mounted user volumes.
 */
#include "ShellNamespace.h"

#include "PathFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

const QString FileSystemRoot = QStringLiteral("/");

bool IsMyComputerParsingName(const QString &path)
{
    // Accepts the parsing name alone or followed by one backslash or slash; anything longer is not
    // My Computer.
    return path.startsWith(MyComputerParsingName)
           && (path.size() == MyComputerParsingName.size()
               || (path.size() == MyComputerParsingName.size() + 1 && (path.back() == u'\\' || path.back() == u'/')));
}

// A mounted volume the user keeps pictures on: a real device, not a loop image or the system's
// own partitions.
bool IsUserVolume(const QStorageInfo &volume)
{
    const QString root = volume.rootPath();
    return volume.isValid() && volume.isReady() && volume.device().startsWith("/dev/")
           && !volume.device().startsWith("/dev/loop") && root != FileSystemRoot && !root.startsWith("/boot")
           && !root.startsWith("/snap");
}

} // namespace

TItemIdList TItemIdList::MyComputer()
{
    return TItemIdList(QString());
}

TItemIdList TItemIdList::FileSystem(const QString &absolutePath)
{
    // Cleaning makes equal paths compare equal: "/home/u/" and "/home/./u" both become "/home/u".
    return TItemIdList(QDir::cleanPath(absolutePath));
}

std::optional<TItemIdList> TItemIdList::Parent() const
{
    if (IsMyComputer())
        return std::nullopt;
    // The root has no parent directory, so My Computer stands above it; any other path steps up
    // one level, as "/home" to "/".
    if (FPath == FileSystemRoot)
        return MyComputer();
    return FileSystem(QFileInfo(FPath).path());
}

std::optional<TItemIdList> PathToItemId(const QString &path)
{
    if (IsMyComputerParsingName(path))
        return TItemIdList::MyComputer();
    // A relative or nonexistent path gives no item.
    if (!QDir::isAbsolutePath(path) || !QFileInfo::exists(path))
        return std::nullopt;
    return TItemIdList::FileSystem(path);
}

QString ItemIdToPath(const TItemIdList &item)
{
    return item.IsMyComputer() ? MyComputerParsingName : item.Path();
}

std::optional<TItemIdList> GetSpecialFolderLocation(int folderId)
{
    if (folderId == SpecialFolderMyComputer)
        return TItemIdList::MyComputer();
    const std::optional<std::string> folder = GetSpecialFolder(folderId);
    if (!folder)
        return std::nullopt;
    // The special folder comes as local 8-bit bytes and is decoded back into a QString.
    return TItemIdList::FileSystem(QFile::decodeName(folder->c_str()));
}

QStringList MyComputerRoots()
{
    QStringList roots{FileSystemRoot};
    const QString home = QDir::homePath();
    // A home folder that is "/" itself is listed only once.
    if (home != FileSystemRoot)
        roots << home;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (IsUserVolume(volume) && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    return roots;
}
