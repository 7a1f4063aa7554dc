/*
 * Presents several file-system branches as one tree: a single top row for My Computer, one row
 * under it for each branch root, and below each root the rows of that branch's TShellItemFilter
 * over its own QFileSystemModel. internalId is 0 for My Computer and 1 for a branch root, whose
 * row is its branch number. Otherwise it is 2 plus an index into FFolders, the (branch, parent
 * folder) records through which ToSource and FromSource translate. Records are only appended, and
 * a reset drops them all. ConnectBranch rewrites each branch's change signals into this model's
 * terms.
 */
#include "ShellNamespaceModel.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QStorageInfo>

namespace {

// internalId of the rows: My Computer, the branch roots below it, and deeper rows, whose id is
// their folder's record plus FirstFolderId.
constexpr quintptr MyComputerId = 0;
constexpr quintptr BranchRootId = 1;
constexpr quintptr FirstFolderId = 2;

QString RootCaption(const QString &root)
{
    // "/" gives "File System" and the home folder "Home"; a volume gives its label, or its folder
    // name when it has none.
    if (root == QLatin1String("/"))
        return QStringLiteral("File System");
    if (root == QDir::homePath())
        return QStringLiteral("Home");
    const QString volumeName = QStorageInfo(root).name();
    return volumeName.isEmpty() ? QDir(root).dirName() : volumeName;
}

bool Holds(const QString &root, const QString &path)
{
    // A root ending in a slash, like "/", is the prefix as it is; otherwise a slash is added, so
    // "/home" holds "/home/u" but not "/homes".
    return path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

} // namespace

struct TShellNamespaceModel::TBranch {
    // Members are built in declaration order, so files exists before shown takes it as its source.
    TBranch(const QString &rootPath, const TPictureTest &isPicture)
        : root(QDir::cleanPath(rootPath)), shown(files, isPicture)
    {
        // Hidden items are loaded too, so the filter alone decides whether they appear.
        files.setFilter(QDir::AllDirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        files.setReadOnly(true);
        files.setRootPath(root);
        ResolveRoot();
    }
    // The root's filter index changes on a reset, so this must run again after one.
    void ResolveRoot() { rootIndex = shown.mapFromSource(files.index(root)); }

    QString root;
    QFileSystemModel files;
    TShellItemFilter shown;
    QPersistentModelIndex rootIndex;
};

TShellNamespaceModel::TShellNamespaceModel(TPictureTest isPicture, QObject *parent)
    : TShellNamespaceModel(MyComputerRoots(), std::move(isPicture), parent)
{
}

TShellNamespaceModel::TShellNamespaceModel(const QStringList &roots, TPictureTest isPicture, QObject *parent)
    : QAbstractItemModel(parent)
{
    for (const QString &root : roots)
        AddBranch(root, isPicture);
}

TShellNamespaceModel::~TShellNamespaceModel() = default;

void TShellNamespaceModel::AddBranch(const QString &root, const TPictureTest &isPicture)
{
    // A branch's number is its position in FBranches, and the signal handlers capture it, so
    // branches must not be reordered.
    FBranches.push_back(std::make_unique<TBranch>(root, isPicture));
    ConnectBranch(static_cast<int>(FBranches.size()) - 1);
}

// Passes the changes of a branch's filter on as changes of the rows below its root; changes
// outside the branch (its root's siblings and ancestors) do not concern this model.
void TShellNamespaceModel::ConnectBranch(int branch)
{
    TShellItemFilter *shown = &FBranches[branch]->shown;
    connect(&FBranches[branch]->files, &QFileSystemModel::directoryLoaded, this, &TShellNamespaceModel::FolderLoaded);
    // Shared by a begin handler and its end handler, so an end is forwarded only when its begin
    // was; a change outside the branch passes both unseen.
    auto pending = std::make_shared<bool>(false);
    auto begin = [this, branch, pending](auto beginChange) {
        return [this, branch, pending, beginChange](const QModelIndex &folder, int first, int last) {
            *pending = InBranch(branch, folder);
            if (*pending)
                (this->*beginChange)(FromSource(branch, folder), first, last);
        };
    };
    auto end = [this, pending](auto endChange) {
        return [this, pending, endChange] {
            if (*pending)
                (this->*endChange)();
            *pending = false;
        };
    };
    connect(shown, &QAbstractItemModel::rowsAboutToBeInserted, this, begin(&TShellNamespaceModel::beginInsertRows));
    connect(shown, &QAbstractItemModel::rowsInserted, this, end(&TShellNamespaceModel::endInsertRows));
    connect(shown, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin(&TShellNamespaceModel::beginRemoveRows));
    connect(shown, &QAbstractItemModel::rowsRemoved, this, end(&TShellNamespaceModel::endRemoveRows));

    connect(shown, &QAbstractItemModel::dataChanged, this,
            [this, branch](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                // This model has only column 0, so changes starting in another column are dropped,
                // and the bottom row is taken in column 0.
                if (topLeft.column() > 0)
                    return;
                const QModelIndex first = FromSource(branch, topLeft);
                const QModelIndex last = FromSource(branch, bottomRight.siblingAtColumn(0));
                // A range with either end outside the branch is dropped.
                if (first.isValid() && last.isValid())
                    emit dataChanged(first, last, roles);
            });

    connect(shown, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        emit layoutAboutToBeChanged();
        FLayoutSaved.clear();
        // Saves each persistent folder row with its branch and filter index, so it can be mapped
        // again through FromSource once the filter's layout has changed.
        for (const QModelIndex &index : persistentIndexList())
            if (index.internalId() >= FirstFolderId)
                FLayoutSaved.push_back({index, BranchOf(index), ToSource(index)});
    });
    connect(shown, &QAbstractItemModel::layoutChanged, this, [this] {
        for (const TSavedIndex &saved : FLayoutSaved)
            changePersistentIndex(saved.index, FromSource(saved.branch, saved.source));
        FLayoutSaved.clear();
        emit layoutChanged();
    });

    connect(shown, &QAbstractItemModel::modelAboutToBeReset, this, &TShellNamespaceModel::beginResetModel);
    connect(shown, &QAbstractItemModel::modelReset, this, [this, branch] {
        // A reset of any branch resets the whole model and clears every folder record, since no
        // earlier id keeps its meaning.
        FBranches[branch]->ResolveRoot();
        FFolders.clear();
        endResetModel();
    });
}

QModelIndex TShellNamespaceModel::MyComputerIndex() const
{
    return createIndex(0, 0, MyComputerId);
}

int TShellNamespaceModel::BranchHolding(const QString &path) const
{
    int best = -1;
    for (int branch = 0; branch < static_cast<int>(FBranches.size()); ++branch) {
        const QString &root = FBranches[branch]->root;
        // The longest holding root wins: with roots "/" and "/home/u", "/home/u/Pictures" goes to
        // the second. Gives -1 when no root holds the path.
        if (Holds(root, path) && (best < 0 || root.size() > FBranches[best]->root.size()))
            best = branch;
    }
    return best;
}

QModelIndex TShellNamespaceModel::IndexOf(const TItemIdList &item) const
{
    if (item.IsMyComputer())
        return MyComputerIndex();
    const int branch = BranchHolding(item.Path());
    if (branch < 0)
        return {};
    TBranch &found = *FBranches[branch];
    // Revealing first lets an item under a hidden folder map to a visible row; without it, the
    // mapping gives an invalid index.
    found.shown.Reveal(item.Path());
    return FromSource(branch, found.shown.mapFromSource(found.files.index(item.Path())));
}

TItemIdList TShellNamespaceModel::ItemIdOf(const QModelIndex &index) const
{
    if (index.internalId() == MyComputerId)
        return TItemIdList::MyComputer();
    const TBranch &branch = *FBranches[BranchOf(index)];
    return TItemIdList::FileSystem(branch.files.filePath(branch.shown.mapToSource(ToSource(index))));
}

bool TShellNamespaceModel::IsFolder(const QModelIndex &index) const
{
    if (index.internalId() == MyComputerId)
        return true;
    const TBranch &branch = *FBranches[BranchOf(index)];
    return branch.files.isDir(branch.shown.mapToSource(ToSource(index)));
}

int TShellNamespaceModel::BranchOf(const QModelIndex &index) const
{
    return index.internalId() == BranchRootId ? index.row() : FFolders[index.internalId() - FirstFolderId].branch;
}

QModelIndex TShellNamespaceModel::ToSource(const QModelIndex &index) const
{
    if (index.internalId() == MyComputerId)
        return {};
    if (index.internalId() == BranchRootId)
        return FBranches[index.row()]->rootIndex;
    const TFolderRecord &folder = FFolders[index.internalId() - FirstFolderId];
    // The row is looked up again under the record's folder, so it follows the filter's current
    // rows.
    return FBranches[folder.branch]->shown.index(index.row(), 0, folder.folder);
}

bool TShellNamespaceModel::InBranch(int branch, const QModelIndex &source) const
{
    // The root itself counts as in the branch; indexes above or beside it do not.
    for (QModelIndex ancestor = source; ancestor.isValid(); ancestor = ancestor.parent())
        if (ancestor == FBranches[branch]->rootIndex)
            return true;
    return false;
}

QModelIndex TShellNamespaceModel::FromSource(int branch, const QModelIndex &source) const
{
    if (!source.isValid())
        return {};
    // The root becomes its branch row, an index whose parent lies in the branch becomes a folder
    // row, and anything else is invalid.
    if (source == FBranches[branch]->rootIndex)
        return createIndex(branch, 0, BranchRootId);
    const QModelIndex folder = source.parent();
    if (!InBranch(branch, folder))
        return {};
    return createIndex(source.row(), 0, FolderRecord(branch, folder));
}

quintptr TShellNamespaceModel::FolderRecord(int branch, const QModelIndex &folder) const
{
    // Linear search over all records; a new parent folder gets the next id, and ids stay fixed
    // until a reset.
    for (size_t record = 0; record < FFolders.size(); ++record)
        if (FFolders[record].branch == branch && FFolders[record].folder == folder)
            return FirstFolderId + record;
    FFolders.push_back({branch, folder});
    return FirstFolderId + FFolders.size() - 1;
}

QModelIndex TShellNamespaceModel::index(int row, int column, const QModelIndex &parent) const
{
    // Bounds are checked through rowCount, so the invisible root offers only row 0 and My Computer
    // one row per branch.
    if (row < 0 || column != 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return MyComputerIndex();
    if (parent.internalId() == MyComputerId)
        return createIndex(row, 0, BranchRootId);
    return createIndex(row, 0, FolderRecord(BranchOf(parent), ToSource(parent)));
}

QModelIndex TShellNamespaceModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == MyComputerId)
        return {};
    if (child.internalId() == BranchRootId)
        return MyComputerIndex();
    const TFolderRecord &folder = FFolders[child.internalId() - FirstFolderId];
    // A record whose folder is the branch root gives the branch row as the parent.
    return FromSource(folder.branch, folder.folder);
}

int TShellNamespaceModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 1;
    if (parent.internalId() == MyComputerId)
        return static_cast<int>(FBranches.size());
    const QModelIndex source = ToSource(parent);
    // A root that maps to an invalid index shows no rows.
    return source.isValid() ? FBranches[BranchOf(parent)]->shown.rowCount(source) : 0;
}

int TShellNamespaceModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TShellNamespaceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == MyComputerId) {
        if (role == Qt::DisplayRole)
            return MyComputerCaption;
        if (role == Qt::DecorationRole)
            return QFileIconProvider().icon(QAbstractFileIconProvider::Computer);
        return {};
    }
    // Branch roots take their caption from RootCaption, but every other role, the icon among them,
    // from their own row in the filter.
    if (index.internalId() == BranchRootId && role == Qt::DisplayRole)
        return RootCaption(FBranches[index.row()]->root);
    return ToSource(index).data(role);
}

bool TShellNamespaceModel::hasChildren(const QModelIndex &parent) const
{
    // My Computer always claims children, so the view offers to expand it.
    if (!parent.isValid() || parent.internalId() == MyComputerId)
        return true;
    return FBranches[BranchOf(parent)]->shown.hasChildren(ToSource(parent));
}

bool TShellNamespaceModel::canFetchMore(const QModelIndex &parent) const
{
    if (!parent.isValid() || parent.internalId() == MyComputerId)
        return false;
    // Fetching is forwarded, so a folder's contents are loaded only when the view asks for them.
    return FBranches[BranchOf(parent)]->shown.canFetchMore(ToSource(parent));
}

void TShellNamespaceModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() && parent.internalId() != MyComputerId)
        FBranches[BranchOf(parent)]->shown.fetchMore(ToSource(parent));
}

Qt::ItemFlags TShellNamespaceModel::flags(const QModelIndex &index) const
{
    // Every valid row is enabled and selectable, and none is editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
