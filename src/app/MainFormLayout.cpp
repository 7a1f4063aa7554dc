// The panes of the main window and where each one stands.

#include "MainForm.h"

#include "SnapSplitter.h"
#include "Themes.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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
    auto *layout = new TLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QToolBar *Toolbar(const char *name, QWidget *dock, Qt::ToolButtonStyle buttons)
{
    auto *toolbar = new QToolBar(dock);
    toolbar->setObjectName(QLatin1String(name));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize({24, 24});
    toolbar->setToolButtonStyle(buttons);
    Tight<QHBoxLayout>(dock)->addWidget(toolbar);
    return toolbar;
}

void ShowCaption(QToolBar *toolbar, QAction *item)
{
    if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(item)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

QWidget *Page(QStackedWidget *pages, const char *name, QWidget *content = nullptr)
{
    QWidget *page = Pane(name);
    if (content)
        Tight<QVBoxLayout>(page)->addWidget(content);
    pages->addWidget(page);
    return page;
}

// Puts the two panes into the splitter with the folding pane at its given size; the other one
// takes what is left and every later change of the window's size.
void Split(TSnapSplitter *splitter, QWidget *first, QWidget *second, int foldingSize)
{
    splitter->addWidget(first);
    splitter->addWidget(second);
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
    MenuBar = new QMenuBar(TBXDock1);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    MenuBar->setNativeMenuBar(false);
    Tight<QHBoxLayout>(TBXDock1)->addWidget(MenuBar);
    const TMainMenus menus = FillMenuBar(*MenuBar, Actions);
    miImageRate = menus.miImageRate;
    miColorScheme = menus.miColorScheme;
    setMenuWidget(TBXDock1);
}

void TMainForm::CreateNavigationPane()
{
    pnNavigation = Pane("pnNavigation");
    pnNavigation->setMinimumWidth(MinimumPaneSize);
    QWidget *dock = Dock("NavigationDock");
    TBXToolbar1 = Toolbar("TBXToolbar1", dock, Qt::ToolButtonIconOnly);
    FillNavigationToolbar(*TBXToolbar1, Actions);
    ShowCaption(TBXToolbar1, Actions.miBack);

    pgNavigation = new QStackedWidget;
    pgNavigation->setObjectName(QStringLiteral("pgNavigation"));
    ShellTree = WhitePane("ShellTree");
    ShellList = WhitePane("ShellList");
    tsTree = Page(pgNavigation, "tsTree", ShellTree);
    tsList = Page(pgNavigation, "tsList", ShellList);

    auto *column = Tight<QVBoxLayout>(pnNavigation);
    column->addWidget(dock);
    column->addWidget(pgNavigation, 1);
}

void TMainForm::CreateThumbnailPane()
{
    pnThumb = Pane("pnThumb");
    pnThumb->setMinimumHeight(ThumbnailHeight);
    ThumbnailDock = Dock("ThumbnailDock");
    auto *bars = Tight<QHBoxLayout>(ThumbnailDock);
    RatingToolbar = new QToolBar(ThumbnailDock);
    RatingToolbar->setObjectName(QStringLiteral("RatingToolbar"));
    AdjustToolbar = new QToolBar(ThumbnailDock);
    AdjustToolbar->setObjectName(QStringLiteral("AdjustToolbar"));
    for (QToolBar *toolbar : {RatingToolbar, AdjustToolbar}) {
        toolbar->setMovable(false);
        toolbar->setFloatable(false);
        toolbar->setIconSize({24, 24});
        bars->addWidget(toolbar, 1);
    }
    FillRatingToolbar(*RatingToolbar, Actions);
    FillAdjustToolbar(*AdjustToolbar, Actions);
    ShowCaption(AdjustToolbar, Actions.miSave);
    ShowCaption(AdjustToolbar, Actions.miSaveAs);
    ThumbView = WhitePane("ThumbView");

    auto *column = Tight<QVBoxLayout>(pnThumb);
    column->addWidget(ThumbnailDock);
    column->addWidget(ThumbView, 1);
}

void TMainForm::CreateImagePane()
{
    pnImage = WhitePane("pnImage");
    frImage = WhitePane("frImage");
    Tight<QVBoxLayout>(pnImage)->addWidget(frImage);
}

void TMainForm::CreateRightPane()
{
    pnAdditional = Pane("pnAdditional");
    pnAdditional->setMinimumWidth(MinimumPaneSize);
    TBXDock4 = Dock("TBXDock4");
    tbMode = Toolbar("tbMode", TBXDock4, Qt::ToolButtonTextBesideIcon);
    FillModeToolbar(*tbMode, Actions);

    pgMode = new QStackedWidget;
    pgMode->setObjectName(QStringLiteral("pgMode"));
    frRating = Pane("frRating");
    frAdjust = Pane("frAdjust");
    tsRating = Page(pgMode, "tsRating", frRating);
    tsAdjust = Page(pgMode, "tsAdjust", frAdjust);
    tsComment = Page(pgMode, "tsComment");

    auto *column = Tight<QVBoxLayout>(pnAdditional);
    column->addWidget(TBXDock4);
    column->addWidget(pgMode, 1);
}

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

    QWidget *client = Pane("Client");
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    auto *frame = Tight<QVBoxLayout>(client);
    frame->setContentsMargins(2, 2, 2, 2);
    frame->addWidget(Splitter);
    setCentralWidget(client);
}
