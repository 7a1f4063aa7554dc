#pragma once

// The shell namespace as one item model: "My Computer" on top, holding the file system root,
// the home folder and the mounted volumes, each with its folders and picture files below.
// Every root is a branch of its own over a file-system model and its item filter, so a folder
// reached through two roots (the home folder also lies under the file system root) is two rows,
// as in the shell. Hidden files and folders are left out. Folders are read by the file-system
// model's own thread.

#include "ShellItemFilter.h"
#include "ShellNamespace.h"

#include <QAbstractItemModel>
#include <QPersistentModelIndex>

#include <memory>
#include <vector>

class QFileSystemModel;

class TShellNamespaceModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TShellNamespaceModel(TPictureTest isPicture, QObject *parent = nullptr);
    // Over the given roots instead of MyComputerRoots(), for tests.
    TShellNamespaceModel(const QStringList &roots, TPictureTest isPicture, QObject *parent = nullptr);
    ~TShellNamespaceModel() override;

    QModelIndex MyComputerIndex() const;
    // The row of an item in the branch whose root holds it most closely; invalid when the item
    // is not shown (filtered out, gone, or under no root). A hidden item, and the hidden folders
    // holding it, are shown from then on.
    QModelIndex IndexOf(const TItemIdList &item) const;
    TItemIdList ItemIdOf(const QModelIndex &index) const;
    bool IsFolder(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The file-system thread has read a folder and its rows are in the model.
    void FolderLoaded(const QString &path);

private:
    struct TBranch;
    // A folder of one branch whose rows have been handed out; a row's index names its folder's
    // record, so that parent() can find the folder again.
    struct TFolderRecord {
        int branch;
        QPersistentModelIndex folder;
    };
    struct TSavedIndex {
        QModelIndex index;
        int branch;
        QPersistentModelIndex source;
    };

    std::vector<std::unique_ptr<TBranch>> FBranches;
    mutable std::vector<TFolderRecord> FFolders;
    std::vector<TSavedIndex> FLayoutSaved;

    void AddBranch(const QString &root, const TPictureTest &isPicture);
    void ConnectBranch(int branch);
    int BranchOf(const QModelIndex &index) const;
    int BranchHolding(const QString &path) const;
    // The filter's index behind a row below My Computer (the branch root for a branch row).
    QModelIndex ToSource(const QModelIndex &index) const;
    // The row of a filter index of a branch; invalid when it lies outside the branch.
    QModelIndex FromSource(int branch, const QModelIndex &source) const;
    bool InBranch(int branch, const QModelIndex &source) const;
    quintptr FolderRecord(int branch, const QModelIndex &folder) const;
};
