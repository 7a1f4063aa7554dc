#pragma once

// Which items of the file system the folder tree and the folder list show.

#include <QSortFilterProxyModel>

#include <functional>

class QFileSystemModel;

// Whether a file name is a picture the program reads.
using TPictureTest = std::function<bool(QStringView fileName)>;

// Whether an item is shown: every folder (one whose name ends like a picture is still a folder)
// and the files whose names pass the picture test.
bool ShellTreeItemAdding(bool isFolder, QStringView fileName, const TPictureTest &isPicture);

// Whether a file or folder is hidden: its name starts with a dot.
bool IsHiddenName(QStringView fileName);

// The rows of a file-system model that ShellTreeItemAdding lets through, in the model's order.
// Hidden items are left out, except those revealed: a folder inside a hidden one must still
// open when it is asked for by its path.
class TShellItemFilter : public QSortFilterProxyModel {
public:
    TShellItemFilter(QFileSystemModel &files, TPictureTest isPicture, QObject *parent = nullptr);

    // Shows the item and the hidden folders holding it from now on.
    void Reveal(const QString &path);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QFileSystemModel &FFiles;
    TPictureTest FIsPicture;
    // Revealed items by absolute path; each also reveals the folders holding it.
    QStringList FRevealed;

    bool IsRevealed(const QString &path) const;
};
