/*
 * Keeps a folder tree and a folder list over one shell namespace model, with FNavigationType
 * saying which one is active, and has the thumbnail strip list every folder reached. The controls'
 * focus and root events, Up, Back and Forward arrive through connections made at construction.
 * OpenFolder shows a path in the active control and lists it itself, with FOpening stopping the
 * controls' own events from listing it again. The folder history calls back into the pane, and the
 * strip records Back entries in it through AddBackEntry.
 */
#include "NavigationPane.h"

#include "Application.h"
#include "MainActions.h"
#include "PathFunctions.h"
#include "ShellNamespaceModel.h"
#include "ShellViews.h"
#include "ThumbStrip.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QScopeGuard>

namespace {

// The path goes through the file-name encoding so that AddPathDelimiter works on its bytes, then
// is decoded back.
QString WithDelimiter(const QString &path)
{
    return QFile::decodeName(AddPathDelimiter(QFile::encodeName(path).toStdString()).c_str());
}

} // namespace

// FShellModel is declared before the tree and the list, so it is built first and both controls can
// be made from it.
TNavigationPane::TNavigationPane(const TMainActions &actions, TThumbStrip &strip, const TBrowserHooks &hooks,
                                 TPictureTest isPicture, QWidget *parent)
    : QObject(parent)
    , FActions(actions)
    , FStrip(strip)
    , FShellModel(std::make_unique<TShellNamespaceModel>(std::move(isPicture)))
    , FShellTree(new TShellTree(*FShellModel, parent))
    , FShellList(new TShellList(*FShellModel, parent))
    , FBackMenu(new QMenu(parent))
    , FForwardMenu(new QMenu(parent))
{
    FShellTree->setObjectName(QStringLiteral("ShellTree"));
    FShellList->setObjectName(QStringLiteral("ShellList"));
    FActions.miBack->setMenu(FBackMenu);
    FActions.miForward->setMenu(FForwardMenu);
    FStrip.AddBackEntry = [this](const QString &folder) { FHistory.AddBackEntry(folder); };
    ConnectControls(hooks);
}

// The controls outlive the pane inside the window; they stop asking it on the way out.
TNavigationPane::~TNavigationPane()
{
    FShellTree->CanChange = [] { return true; };
    FShellList->CanOpenFolder = [] { return true; };
}

void TNavigationPane::ConnectControls(const TBrowserHooks &hooks)
{
    // Both controls ask hooks.CanLeave before they leave a folder; the lambdas hold a reference to
    // hooks, so it must outlive the pane.
    FShellTree->CanChange = [&hooks] { return hooks.CanLeave(); };
    FShellList->CanOpenFolder = [&hooks] { return hooks.CanLeave(); };
    connect(FShellTree, &TShellTree::ItemFocused, this, Guarded([this] { ShellTreeItemFocused(); }));
    connect(FShellList, &TShellList::ItemFocused, this, Guarded([this](const TItemIdList &item) { ShellListItemFocused(item); }));
    connect(FShellList, &TShellList::RootChanged, this, Guarded([this] { ShellListRootChanged(); }));
    connect(FActions.miFolderUp, &QAction::triggered, this, Guarded([this] { miFolderUpClick(); }));
    connect(FActions.miBack, &QAction::triggered, this, Guarded([this] { miBackClick(); }));
    connect(FActions.miForward, &QAction::triggered, this, Guarded([this] { miForwardClick(); }));
}

QString TNavigationPane::CurrentFolderPath() const
{
    QString path;
    // In tree mode a focused folder is the answer, a focused picture gives its parent, and an item
    // with no parent stands for itself. Nothing focused, or a type other than 0 or 1, gives an
    // empty path before the delimiter step.
    if (FNavigationType == 0) {
        path = ItemIdToPath(FShellList->Root());
    } else if (FNavigationType == 1) {
        if (const std::optional<TItemIdList> focused = FShellTree->FocusedItem())
            path = ItemIdToPath(FShellTree->FocusedIsFolder() ? *focused : focused->Parent().value_or(*focused));
    }
    return WithDelimiter(path);
}

void TNavigationPane::SetNavigationType(int style)
{
    if (style != FNavigationType) {
        // The other control shows the folder only if the current path resolves to an item id; if
        // it does not, the type still changes below and neither control moves.
        if (const std::optional<TItemIdList> folder = PathToItemId(CurrentFolderPath())) {
            FNavigationType = style;
            ShowIn(style, *folder);
        }
    }
    FNavigationType = style;
    FActions.miListView->setChecked(style == 0);
    FActions.miTreeView->setChecked(style == 1);
}

void TNavigationPane::ShowIn(int style, const TItemIdList &folder)
{
    if (style == 0)
        FShellList->SetRoot(folder);
    else if (style == 1)
        FShellTree->SelectItem(folder);
}

void TNavigationPane::OpenFolder(const QString &path)
{
    // The My Computer caption is not a file path, so it maps to the special folder instead.
    const std::optional<TItemIdList> folder =
        path == MyComputerCaption ? GetSpecialFolderLocation(SpecialFolderMyComputer) : PathToItemId(path);
    if (folder) {
        FOpening = true;
        // The guard clears FOpening even if ShowIn throws.
        const auto opened = qScopeGuard([this] { FOpening = false; });
        ShowIn(FNavigationType, *folder);
    }
    // The folder is listed here once, also when the path does not resolve; in that case the active
    // control's folder is listed again.
    FStrip.ListFolder(CurrentFolderPath());
}

void TNavigationPane::ShellTreeItemFocused()
{
    const std::optional<TItemIdList> focused = FShellTree->FocusedItem();
    // Only tree focus changes made outside OpenFolder count here; list mode reacts through the
    // list's own events.
    if (FOpening || FNavigationType != 1 || !focused)
        return;
    if (FShellTree->FocusedIsFolder()) {
        FStrip.ListFolder(CurrentFolderPath());
        return;
    }
    const QString folder = CurrentFolderPath();
    if (folder != FStrip.CurrentFolder())
        FStrip.ListFolder(folder);
    else
        FStrip.SelectPictureByPath(ItemIdToPath(*focused));
}

void TNavigationPane::ShellListItemFocused(const TItemIdList &item)
{
    FStrip.SelectPictureByPath(ItemIdToPath(item));
}

void TNavigationPane::ShellListRootChanged()
{
    if (!FOpening && FNavigationType == 0)
        FStrip.ListFolder(CurrentFolderPath());
}

void TNavigationPane::miFolderUpClick()
{
    if (FNavigationType == 0)
        FShellList->GoUp();
    else if (FNavigationType == 1)
        FShellTree->FocusParent();
}

void TNavigationPane::miBackClick()
{
    FHistory.GoBackTo(0);
}

void TNavigationPane::miForwardClick()
{
    FHistory.GoForwardTo(0);
}

void TNavigationPane::UpdateHistoryButtons()
{
    // Each button follows whether its list has entries, and both menus are rebuilt from the lists
    // as they now stand.
    FActions.miBack->setEnabled(!FHistory.Back().isEmpty());
    FActions.miForward->setEnabled(!FHistory.Forward().isEmpty());
    FillHistoryMenu(*FBackMenu, FHistory.Back(), &TFolderHistory::GoBackTo);
    FillHistoryMenu(*FForwardMenu, FHistory.Forward(), &TFolderHistory::GoForwardTo);
}

void TNavigationPane::FillHistoryMenu(QMenu &menu, const QStringList &entries, void (TFolderHistory::*go)(int))
{
    // clear deletes the actions the menu made, and their connections with them. Each new action
    // keeps its index and calls GoBackTo or GoForwardTo, whichever go names.
    menu.clear();
    for (int entry = 0; entry < entries.size(); ++entry)
        connect(menu.addAction(entries[entry]), &QAction::triggered, this,
                Guarded([this, go, entry] { (FHistory.*go)(entry); }));
}
