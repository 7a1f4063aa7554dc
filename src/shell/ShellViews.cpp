#include "ShellViews.h"

#include "ShellNamespaceModel.h"

#include <QItemSelectionModel>
#include <QLinearGradient>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int RowHeight = 17;
const QColor GradientStart(249, 249, 255);
const QColor HotTrackColor(0, 128, 128);

// Rows of one height; with hot-tracking, the row under the mouse is written in teal.
class TShellRowDelegate : public QStyledItemDelegate {
public:
    TShellRowDelegate(bool hotTrack, QObject *parent) : QStyledItemDelegate(parent), FHotTrack(hotTrack) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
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
        if (index != currentIndex() && !FCanChange())
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override
    {
        if (!selection.isEmpty() && !selection.contains(currentIndex()))
            return;
        QItemSelectionModel::select(selection, command);
    }
    using QItemSelectionModel::select;

private:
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
    view.viewport()->setAutoFillBackground(false);
    view.setMouseTracking(hotTrack);
}

} // namespace

TShellTree::TShellTree(TShellNamespaceModel &model, QWidget *parent) : QTreeView(parent), FModel(model)
{
    StyleShellView(*this, false);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setModel(&model);
    setSelectionModel(new TGuardedSelection(&model, CanChange));
    expand(model.MyComputerIndex());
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
    for (QModelIndex ancestor = found.parent(); ancestor.isValid(); ancestor = ancestor.parent())
        expand(ancestor);
    setCurrentIndex(found);
    scrollTo(found);
    return currentIndex() == found;
}

void TShellTree::FocusParent()
{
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
    if (!found.isValid() || !FModel.IsFolder(found))
        return false;
    ShowFolder(found);
    return true;
}

void TShellList::GoUp()
{
    const QModelIndex parentFolder = rootIndex().parent();
    if (parentFolder.isValid() && CanOpenFolder())
        ShowFolder(parentFolder);
}

void TShellList::OpenFolder(const QModelIndex &folder)
{
    if (FModel.IsFolder(folder) && CanOpenFolder())
        ShowFolder(folder);
}

void TShellList::ShowFolder(const QModelIndex &folder)
{
    setRootIndex(folder);
    emit RootChanged();
}
