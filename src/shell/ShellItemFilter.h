#pragma once

// Which items of the file system the folder tree and the folder list show.

#include <QSortFilterProxyModel>

#include <functional>

class QFileSystemModel;

// Whether a file name is a picture the program reads.
using TPictureTest = std::function<bool(QStringView fileName)>;

// Whether an item is shown: every folder (one whose name ends like a picture is still a folder)
// and the files whose names pass the picture test. Hidden items are left out before, by the
// file-system model.
bool ShellTreeItemAdding(bool isFolder, QStringView fileName, const TPictureTest &isPicture);

// The rows of a file-system model that ShellTreeItemAdding lets through, in the model's order.
class TShellItemFilter : public QSortFilterProxyModel {
public:
    TShellItemFilter(QFileSystemModel &files, TPictureTest isPicture, QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QFileSystemModel &FFiles;
    TPictureTest FIsPicture;
};
