/*
 * Shows the namespace model as a folder tree and a folder list drawn alike: a gradient under
 * fixed-height rows, single selection and no editing. The tree's selection model asks CanChange
 * before the focused item moves. The list opens folders by changing its root index, asking
 * CanOpenFolder for user requests. Rows and item ids are mapped only through the model's IndexOf
 * and ItemIdOf.
 */
#include "ShellViews.h"

#include "ShellNamespaceModel.h"
#include "ShellOpen.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>

#include <memory>

namespace {

constexpr int RowHeight = 17;
const QColor GradientStart(249, 249, 255);
const QColor HotTrackColor(0, 128, 128);

// Puts the file or folder on the clipboard as the desktop's file managers copy one, so that it
// can be pasted there.
void CopyToClipboard(const QString &path)
{
    // The clipboard takes ownership of the mime data, so it is never deleted here.
    auto *copied = new QMimeData;
    const QUrl url = QUrl::fromLocalFile(path);
    copied->setUrls({url});
    // GNOME's copied-files format: the word copy, a newline, then the encoded URL.
    copied->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
    QGuiApplication::clipboard()->setMimeData(copied);
}

// Rows of one height; with hot-tracking, the row under the mouse is written in teal.
class TShellRowDelegate : public QStyledItemDelegate {
public:
    TShellRowDelegate(bool hotTrack, QObject *parent) : QStyledItemDelegate(parent), FHotTrack(hotTrack) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the height is replaced, so every row is 17 pixels, which uniform row heights and
        // uniform item sizes rely on.
        return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (FHotTrack && (option->state & QStyle::State_MouseOver))
            option->palette.setColor(QPalette::Text, HotTrackColor);
    }

private:
    bool FHotTrack;
};

// Lets the focused item change only when the view's question agrees; a selection always
// follows the focused item, so one that would not is refused with it.
class TGuardedSelection : public QItemSelectionModel {
public:
    TGuardedSelection(QAbstractItemModel *model, const std::function<bool()> &canChange)
        : QItemSelectionModel(model), FCanChange(canChange)
    {
    }

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        // Setting the same index again passes without asking.
        if (index != currentIndex() && !FCanChange())
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

    // An empty selection, which clears, passes; a non-empty one that leaves out the current item
    // is dropped. The using line keeps the base overloads that this override would otherwise hide.
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override
    {
        if (!selection.isEmpty() && !selection.contains(currentIndex()))
            return;
        QItemSelectionModel::select(selection, command);
    }
    using QItemSelectionModel::select;

private:
    // A reference to the tree's CanChange, not a copy, so a function assigned to CanChange later
    // is the one asked.
    const std::function<bool()> &FCanChange;
};

void PaintGradient(QWidget &viewport)
{
    QPainter painter(&viewport);
    QLinearGradient gradient(0, 0, viewport.width(), 0);
    gradient.setColorAt(0, GradientStart);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(viewport.rect(), gradient);
}

void StyleShellView(QAbstractItemView &view, bool hotTrack)
{
    view.setFrameShape(QFrame::NoFrame);
    view.setFont(QFont(QStringLiteral("Tahoma"), 8));
    view.setItemDelegate(new TShellRowDelegate(hotTrack, &view));
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The viewport does not clear itself, so the gradient painted first stays as the rows'
    // background.
    view.viewport()->setAutoFillBackground(false);
    // Mouse moves without a pressed button are tracked only in the hot-tracking list.
    view.setMouseTracking(hotTrack);
}

} // namespace

TShellTree::TShellTree(TShellNamespaceModel &model, QWidget *parent) : QTreeView(parent), FModel(model)
{
    StyleShellView(*this, false);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setModel(&model);
    // Must follow setModel, which installs a default selection model; this replaces it.
    setSelectionModel(new TGuardedSelection(&model, CanChange));
    expand(model.MyComputerIndex());
    // Connected after the swap, so it listens to the guarded model, not the discarded default one.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            emit ItemFocused();
    });
}

// The gradient goes under the rows: the viewport is painted first, then the view draws on it.
void TShellTree::paintEvent(QPaintEvent *event)
{
    PaintGradient(*viewport());
    QTreeView::paintEvent(event);
}

std::optional<TItemIdList> TShellTree::FocusedItem() const
{
    const QModelIndex focused = currentIndex();
    if (!focused.isValid())
        return std::nullopt;
    return FModel.ItemIdOf(focused);
}

bool TShellTree::FocusedIsFolder() const
{
    return currentIndex().isValid() && FModel.IsFolder(currentIndex());
}

bool TShellTree::SelectItem(const TItemIdList &item)
{
    const QModelIndex found = FModel.IndexOf(item);
    if (!found.isValid())
        return false;
    // A row shows only when all its parents are expanded.
    for (QModelIndex ancestor = found.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        expand(ancestor);
    setCurrentIndex(found);
    scrollTo(found);
    // A refusal by CanChange keeps the old focus, and this answers false.
    return currentIndex() == found;
}

void TShellTree::FocusParent()
{
    // At My Computer the parent is invalid and nothing happens.
    const QModelIndex parentItem = currentIndex().parent();
    if (parentItem.isValid())
        setCurrentIndex(parentItem);
}

TShellList::TShellList(TShellNamespaceModel &model, QWidget *parent) : QListView(parent), FModel(model)
{
    StyleShellView(*this, true);
    setUniformItemSizes(true);
    setModel(&model);
    setRootIndex(model.MyComputerIndex());
    connect(this, &QAbstractItemView::activated, this, &TShellList::OpenFolder);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            emit ItemFocused(FModel.ItemIdOf(current));
    });
}

void TShellList::paintEvent(QPaintEvent *event)
{
    PaintGradient(*viewport());
    QListView::paintEvent(event);
}

TItemIdList TShellList::Root() const
{
    return FModel.ItemIdOf(rootIndex());
}

bool TShellList::SetRoot(const TItemIdList &folder)
{
    const QModelIndex found = FModel.IndexOf(folder);
    // A file has a valid row too, so IsFolder keeps it from becoming the root; CanOpenFolder is
    // asked only for user requests.
    if (!found.isValid() || !FModel.IsFolder(found))
        return false;
    ShowFolder(found);
    return true;
}

void TShellList::GoUp()
{
    const QModelIndex parentFolder = rootIndex().parent();
    // Unlike SetRoot, going up needs CanOpenFolder's consent.
    if (parentFolder.isValid() && CanOpenFolder())
        ShowFolder(parentFolder);
}

QMenu *TShellList::CreateContextMenu(const QModelIndex &item)
{
    const bool onItem = item.isValid();
    const bool isFolder = !onItem || FModel.IsFolder(item);
    const TItemIdList target = FModel.ItemIdOf(onItem ? item : rootIndex());
    const QString path = target.IsMyComputer() ? QString() : target.Path();
    // A file gives its containing directory: "/home/a/pic.jpg" gives "/home/a"; on My Computer
    // both path and folder are empty.
    const QString folder = isFolder ? path : QFileInfo(path).path();

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ShellListMenu"));
    QList<QAction *> needPath;
    if (onItem)
        menu->addAction(tr("Open"), this, [this, item = QPersistentModelIndex(item), path, isFolder] {
            if (isFolder)
                OpenFolder(item);
            else
                ShellOpen(path);
        });
    needPath << menu->addAction(tr("Open in File Manager"), this, [folder] { ShellOpen(folder); });
    menu->addSeparator();
    if (onItem)
        needPath << menu->addAction(tr("Copy"), this, [path] { CopyToClipboard(path); });
    needPath << menu->addAction(tr("Copy Path"), this, [path] { QGuiApplication::clipboard()->setText(path); });
    // Open stays enabled, since a folder opens by index.
    for (QAction *command : needPath)
        command->setEnabled(!path.isEmpty());
    return menu;
}

void TShellList::contextMenuEvent(QContextMenuEvent *event)
{
    // exec blocks until the menu closes; the unique_ptr then deletes it.
    const std::unique_ptr<QMenu> menu(CreateContextMenu(indexAt(event->pos())));
    menu->exec(event->globalPos());
}

void TShellList::OpenFolder(const QModelIndex &folder)
{
    if (FModel.IsFolder(folder) && CanOpenFolder())
        ShowFolder(folder);
}

void TShellList::ShowFolder(const QModelIndex &folder)
{
    // Every root change goes through here, so RootChanged follows each one.
    setRootIndex(folder);
    emit RootChanged();
}
