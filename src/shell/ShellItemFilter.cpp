#include "ShellItemFilter.h"

#include <QFileSystemModel>

bool ShellTreeItemAdding(bool isFolder, QStringView fileName, const TPictureTest &isPicture)
{
    return isFolder || isPicture(fileName);
}

TShellItemFilter::TShellItemFilter(QFileSystemModel &files, TPictureTest isPicture, QObject *parent)
    : QSortFilterProxyModel(parent), FFiles(files), FIsPicture(std::move(isPicture))
{
    setSourceModel(&files);
}

bool TShellItemFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex item = FFiles.index(sourceRow, 0, sourceParent);
    return ShellTreeItemAdding(FFiles.isDir(item), FFiles.fileName(item), FIsPicture);
}
