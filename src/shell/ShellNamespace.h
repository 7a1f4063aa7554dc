#pragma once

// The shell namespace as the navigation pane sees it: item identifiers for the virtual folder
// "My Computer" and for the files and folders of the file system under it.

#include <QString>
#include <QStringList>

#include <optional>

// The special folder that is the top of the namespace.
constexpr int SpecialFolderMyComputer = 17;

// The parsing name of My Computer: no directory on disk, but PathToItemId turns it back.
inline const QString MyComputerParsingName = QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
// How the history and the controls name My Computer.
inline const QString MyComputerCaption = QStringLiteral("My Computer");

// An absolute item identifier: My Computer, or a file or folder by its absolute, clean path.
// A value: copying is cheap and nothing needs releasing.
class TItemIdList {
public:
    TItemIdList() = default; // My Computer
    static TItemIdList MyComputer();
    static TItemIdList FileSystem(const QString &absolutePath);

    bool IsMyComputer() const { return FPath.isEmpty(); }
    // The file-system path; empty for My Computer.
    const QString &Path() const { return FPath; }
    // The folder holding the item in the namespace: the parent directory, My Computer for the
    // file system root, none for My Computer itself.
    std::optional<TItemIdList> Parent() const;

    friend bool operator==(const TItemIdList &, const TItemIdList &) = default;

private:
    explicit TItemIdList(QString path) : FPath(std::move(path)) {}
    QString FPath;
};

// The identifier of a path: My Computer's parsing name (with or without a trailing delimiter)
// gives My Computer; an existing absolute path gives that file or folder; anything else none.
std::optional<TItemIdList> PathToItemId(const QString &path);

// The parsing name: My Computer's class-identifier form, or the file-system path (folders
// without a trailing delimiter, the root "/" as it is).
QString ItemIdToPath(const TItemIdList &item);

// The identifier of a special folder: My Computer (17), or the file-system special folders
// GetSpecialFolder knows; none when there is no such folder.
std::optional<TItemIdList> GetSpecialFolderLocation(int folderId);

// The folders My Computer holds, in order: the file system root, the home folder and the
// mounted volumes of real devices.
QStringList MyComputerRoots();
