// The panes of the main window and where each one stands.

#include "MainForm.h"

#include "AdjustImageFrame.h"
#include "ImageRatingFrame.h"
#include "ImageViewFrame.h"
#include "NavigationPane.h"
#include "ShellViews.h"
#include "ThumbStrip.h"
#include "ThumbView.h"

#include "SnapSplitter.h"
#include "Themes.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The folding panes' starting sizes in pixels. ThumbnailHeight is also the thumbnail pane's
// minimum height, and MinimumPaneSize stops any other pane from being dragged to nothing.
constexpr int NavigationWidth = 225;
constexpr int ThumbnailHeight = 185;
constexpr int RightPaneWidth = 248;
constexpr int MinimumPaneSize = 20;

QWidget *Pane(const char *name, QWidget *parent = nullptr)
{
    auto *pane = new QWidget(parent);
    pane->setObjectName(QLatin1String(name));
    return pane;
}

QWidget *WhitePane(const char *name, QWidget *parent = nullptr)
{
    QWidget *pane = Pane(name, parent);
    pane->setBackgroundRole(QPalette::Base); // white in every scheme
    pane->setAutoFillBackground(true);
    return pane;
}

// A strip that holds toolbars; the colour schemes paint it.
QWidget *Dock(const char *name)
{
    QWidget *dock = Pane(name);
    dock->setProperty(DockProperty, true);
    return dock;
}

template <typename TLayout>
TLayout *Tight(QWidget *owner)
{
    // The layout is installed on the owner. With no margins and no spacing, the children touch the
    // owner's edges and each other.
    auto *layout = new TLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QToolBar *Toolbar(const char *name, QWidget *dock, Qt::ToolButtonStyle buttons = Qt::ToolButtonIconOnly)
{
    // The toolbar is fixed in place with 24 × 24 icons. Without a style argument it shows icons
    // only.
    auto *toolbar = new QToolBar(dock);
    toolbar->setObjectName(QLatin1String(name));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize({24, 24});
    toolbar->setToolButtonStyle(buttons);
    return toolbar;
}

// A dock holding one toolbar across its full width.
QToolBar *DockedToolbar(const char *name, QWidget *dock, Qt::ToolButtonStyle buttons)
{
    QToolBar *toolbar = Toolbar(name, dock, buttons);
    // This gives the dock its layout, so one dock can take only one docked toolbar.
    Tight<QHBoxLayout>(dock)->addWidget(toolbar);
    return toolbar;
}

void ShowCaption(QToolBar *toolbar, QAction *item)
{
    // This only works once the action is on the toolbar; before that there is no button and
    // nothing happens. The button's own style overrides the toolbar's.
    if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(item)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QWidget *Page(QStackedWidget *pages, const char *name, QWidget *content = nullptr)
{
    // Pages are added in call order, so their positions are that order: tsRating 0, tsAdjust 1,
    // tsComment 2, matching TMode. A page without content stays an empty widget.
    QWidget *page = Pane(name);
    if (content)
        Tight<QVBoxLayout>(page)->addWidget(content);
    pages->addWidget(page);
    return page;
}

// A page control without tabs.
QStackedWidget *PageControl(const char *name)
{
    // It has no parent until a layout places it.
    auto *pages = new QStackedWidget;
    pages->setObjectName(QLatin1String(name));
    return pages;
}

// Fills the pane with a strip at the top and the content below it.
void Column(QWidget *pane, QWidget *top, QWidget *content)
{
    auto *column = Tight<QVBoxLayout>(pane);
    column->addWidget(top);
    // Stretch 1 gives the content all the extra height, while the strip on top keeps its own.
    column->addWidget(content, 1);
}

// Puts the two panes into the splitter with the folding pane at its given size; the other one
// takes what is left and every later change of the window's size.
void Split(TSnapSplitter *splitter, QWidget *first, QWidget *second, int foldingSize)
{
    splitter->addWidget(first);
    splitter->addWidget(second);
    // The folding pane's position is used as 0 or 1, and 1 − folding is the other pane, so the two
    // panes get stretch 0 and 1. With RightPaneWidth, for example, the folding entry becomes 248.
    const int folding = splitter->FoldingPane();
    splitter->setStretchFactor(folding, 0);
    splitter->setStretchFactor(1 - folding, 1);
    QList<int> sizes{QWIDGETSIZE_MAX / 4, QWIDGETSIZE_MAX / 4};
    sizes[folding] = foldingSize;
    splitter->setSizes(sizes);
}

} // namespace

void TMainForm::CreateMenuBar()
{
    TBXDock1 = Dock("TBXDock1");
    TBXDock1->setFixedHeight(23);
    // The menu bar is kept out of the native, platform-wide menu bar so that it stays inside the
    // dock. The dock is 23 pixels high and becomes the window's menu widget.
    MenuBar = new QMenuBar(TBXDock1);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    MenuBar->setNativeMenuBar(false);
    Tight<QHBoxLayout>(TBXDock1)->addWidget(MenuBar);
    const TMainMenus menus = FillMenuBar(*MenuBar, Actions);
    // The window keeps both submenus: pgModeChange enables the Rate entries, and
    // BuildColorSchemeMenu fills the scheme list.
    miImageRate = menus.miImageRate;
    miColorScheme = menus.miColorScheme;
    setMenuWidget(TBXDock1);
}

void TMainForm::CreateNavigationPane()
{
    pnNavigation = Pane("pnNavigation");
    pnNavigation->setMinimumWidth(MinimumPaneSize);
    QWidget *dock = Dock("NavigationDock");
    TBXToolbar1 = DockedToolbar("TBXToolbar1", dock, Qt::ToolButtonIconOnly);
    FillNavigationToolbar(*TBXToolbar1, Actions);
    ShowCaption(TBXToolbar1, Actions.miBack);
    // Back and Forward become split buttons with a drop-down arrow beside the main click.
    for (QAction *history : {Actions.miBack, Actions.miForward})
        if (auto *button = qobject_cast<QToolButton *>(TBXToolbar1->widgetForAction(history)))
            button->setPopupMode(QToolButton::MenuButtonPopup);

    pgNavigation = PageControl("pgNavigation");
    ShellTree = Navigation->ShellTree();
    ShellList = Navigation->ShellList();
    // The tree page sits at position 0 and the list at position 1. The constructor still picks the
    // list page itself.
    tsTree = Page(pgNavigation, "tsTree", ShellTree);
    tsList = Page(pgNavigation, "tsList", ShellList);

    Column(pnNavigation, dock, pgNavigation);
}

void TMainForm::CreateThumbnailPane()
{
    pnThumb = Pane("pnThumb");
    pnThumb->setMinimumHeight(ThumbnailHeight);
    ThumbnailDock = Dock("ThumbnailDock");
    RatingToolbar = Toolbar("RatingToolbar", ThumbnailDock);
    AdjustToolbar = Toolbar("AdjustToolbar", ThumbnailDock);
    auto *bars = Tight<QHBoxLayout>(ThumbnailDock);
    // Both toolbars get stretch 1 in one dock. pgModeChange keeps at most one of them visible, so
    // that one takes the whole width.
    bars->addWidget(RatingToolbar, 1);
    bars->addWidget(AdjustToolbar, 1);
    FillRatingToolbar(*RatingToolbar, Actions);
    FillAdjustToolbar(*AdjustToolbar, Actions);
    ShowCaption(AdjustToolbar, Actions.miSave);
    ShowCaption(AdjustToolbar, Actions.miSaveAs);
    ThumbView = Strip->ThumbView();

    Column(pnThumb, ThumbnailDock, ThumbView);
}

void TMainForm::CreateImagePane()
{
    pnImage = WhitePane("pnImage");
    frImage = new TImageViewFrame;
    // The frame's image dock is marked like the other docks so the colour schemes paint it too.
    frImage->DockImages()->setProperty(DockProperty, true);
    Tight<QVBoxLayout>(pnImage)->addWidget(frImage);
}

void TMainForm::CreateRightPane()
{
    pnAdditional = Pane("pnAdditional");
    pnAdditional->setMinimumWidth(MinimumPaneSize);
    TBXDock4 = Dock("TBXDock4");
    tbMode = DockedToolbar("tbMode", TBXDock4, Qt::ToolButtonTextBesideIcon);
    FillModeToolbar(*tbMode, Actions);

    pgMode = PageControl("pgMode");
    // The rating frame works from the same thumbnail cache as the strip.
    frRating = new TImageRatingFrame(*Thumbnails);
    frAdjust = new TAdjustImageFrame;
    frAdjust->setObjectName(QStringLiteral("frAdjust"));
    tsRating = Page(pgMode, "tsRating", frRating);
    tsAdjust = Page(pgMode, "tsAdjust", frAdjust);
    tsComment = Page(pgMode, "tsComment");

    Column(pnAdditional, TBXDock4, pgMode);
}

// Nesting: Splitter holds the navigation pane and ThumbSplitter; ThumbSplitter holds
// RatingSplitter above the thumbnails; RatingSplitter holds the image and the right pane. The
// innermost is built first, because each Split needs its panes to exist.
void TMainForm::ArrangePanes()
{
    RatingSplitter = new TSnapSplitter(Qt::Horizontal, 1);
    RatingSplitter->setObjectName(QStringLiteral("RatingSplitter"));
    pnImage->setMinimumWidth(MinimumPaneSize);
    Split(RatingSplitter, pnImage, pnAdditional, RightPaneWidth);

    ThumbSplitter = new TSnapSplitter(Qt::Vertical, 1);
    ThumbSplitter->setObjectName(QStringLiteral("ThumbSplitter"));
    RatingSplitter->setMinimumHeight(MinimumPaneSize);
    Split(ThumbSplitter, RatingSplitter, pnThumb, ThumbnailHeight);

    Splitter = new TSnapSplitter(Qt::Horizontal, 0);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    ThumbSplitter->setMinimumWidth(MinimumPaneSize);
    Split(Splitter, pnNavigation, ThumbSplitter, NavigationWidth);

    // The client area shows a Button-coloured border 2 pixels wide around the whole splitter.
    QWidget *client = Pane("Client");
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    auto *frame = Tight<QVBoxLayout>(client);
    frame->setContentsMargins(2, 2, 2, 2);
    frame->addWidget(Splitter);
    setCentralWidget(client);
}
