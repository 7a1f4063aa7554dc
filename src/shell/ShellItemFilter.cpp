/*
 * Decides row by row which file-system items the proxy passes on: hidden names only once revealed,
 * then every folder and each picture file. Reveal records a path and re-runs the filter, after
 * which IsRevealed admits that path and each hidden folder on the way to it.
 */
#include "ShellItemFilter.h"

#include <QFileSystemModel>

#include <algorithm>

bool ShellTreeItemAdding(bool isFolder, QStringView fileName, const TPictureTest &isPicture)
{
    return isFolder || isPicture(fileName);
}

TShellItemFilter::TShellItemFilter(QFileSystemModel &files, TPictureTest isPicture, QObject *parent)
    : QSortFilterProxyModel(parent), FFiles(files), FIsPicture(std::move(isPicture))
{
    setSourceModel(&files);
}

bool IsHiddenName(QStringView fileName)
{
    return fileName.startsWith(u'.');
}

void TShellItemFilter::Reveal(const QString &path)
{
    // A path with no dot-named part is never recorded, since nothing on it is hidden.
    const bool onHiddenWay = std::ranges::any_of(path.split(u'/'), IsHiddenName);
    if (!onHiddenWay || IsRevealed(path))
        return;
    FRevealed.append(path);
    invalidateRowsFilter();
}

bool TShellItemFilter::IsRevealed(const QString &path) const
{
    // With "/a/.b/c" revealed, "/a/.b" matches through "/a/.b/", but "/a/.bc" does not.
    const QString folder = path + u'/';
    return std::ranges::any_of(FRevealed, [&](const QString &revealed) {
        return revealed == path || revealed.startsWith(folder);
    });
}

bool TShellItemFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex item = FFiles.index(sourceRow, 0, sourceParent);
    const QString name = FFiles.fileName(item);
    if (IsHiddenName(name) && !IsRevealed(FFiles.filePath(item)))
        return false;
    return ShellTreeItemAdding(FFiles.isDir(item), name, FIsPicture);
}
