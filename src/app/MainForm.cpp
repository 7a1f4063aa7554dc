/*
 * Builds the main window, wires its commands and keeps the right-pane toolbars in step with the
 * active page. The constructor creates the thumbnail cache, the strip and the navigation pane
 * first, because the Create functions place widgets those objects supply. ConnectCommands runs
 * only after every pane exists. A page change from any source goes through pgModeChange, which
 * shows the matching toolbar and enables the ratings. The window's choices are loaded on the first
 * show and stored on close, and closing is refused while the adjust frame will not let go.
 */
#include "MainForm.h"

#include "AboutBox.h"
#include "AdjustImageFrame.h"
#include "Application.h"
#include "DataModule.h"
#include "GlimmoraConfig.h"
#include "NavigationPane.h"
#include "PictureFormats.h"
#include "ShellOpen.h"
#include "Themes.h"
#include "ThumbStrip.h"
#include "Thumbnail.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>

namespace {

// Ratings are offered only while the catalogue is open.
bool CatalogueOpen()
{
    // DM may be null when there is no data module; the check keeps it from being dereferenced.
    return DM && DM->tbImages().Active();
}

} // namespace

// The window is the owner of all the actions, so they are destroyed with it.
TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
    , Actions(this)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Glimmora"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    setAttribute(Qt::WA_WindowPropagation); // the menus take the window's font too

    // The order matters: the strip needs the cache, the navigation pane needs the strip, and
    // CreateNavigationPane and CreateThumbnailPane take their widgets from these objects.
    Thumbnails = new TThumbnailCache(PictureFileThumbnails(), this);
    Strip = new TThumbStrip(*Thumbnails, BrowserHooks, IsKnownPictureFile, this);
    Navigation = new TNavigationPane(Actions, *Strip, BrowserHooks, IsKnownPictureFile, this);
    CreateMenuBar();
    CreateNavigationPane();
    CreateThumbnailPane();
    CreateImagePane();
    CreateRightPane();
    ArrangePanes();
    ConnectCommands();

    pgNavigation->setCurrentWidget(tsList);
    BuildColorSchemeMenu();
    // Runs once by hand, because the page-change connection was made after the first page became
    // current.
    pgModeChange();
}

TMainForm::~TMainForm() = default;

void TMainForm::ConnectCommands()
{
    // Connects an action's triggered signal to a member handler, wrapped in Guarded like the other
    // handlers.
    const auto on = [this](QAction *item, void (TMainForm::*handler)()) {
        connect(item, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    connect(Actions.ModeGroup, &QActionGroup::triggered, this, Guarded([this](QAction *item) { miModeClick(item); }));
    connect(pgMode, &QStackedWidget::currentChanged, this, Guarded([this] { pgModeChange(); }));
    on(Actions.miExit, &TMainForm::miExitClick);
    on(Actions.miAbout, &TMainForm::miAboutClick);
    on(Actions.miWriteUS, &TMainForm::miWriteUSClick);
    on(Actions.miWWWHomePage, &TMainForm::miWWWHomePageClick);
    // Style 0 is the list and 1 is the tree, the values SetNavigationType tells apart.
    connect(Actions.miListView, &QAction::triggered, this, Guarded([this] { SetNavigationType(0); }));
    connect(Actions.miTreeView, &QAction::triggered, this, Guarded([this] { SetNavigationType(1); }));
    ConnectImageFrame();
    ConnectAdjustFrame();
    ConnectRatingFrame();
    ConnectSlideShow();
}

void TMainForm::miModeClick(QAction *item)
{
    // The tag 0, 1 or 2 is used directly as the page position. The page change then runs
    // pgModeChange through currentChanged.
    pgMode->setCurrentIndex(Tag(item));
}

void TMainForm::pgModeChange()
{
    const bool rating = pgMode->currentWidget() == tsRating;
    // Updates are paused so that swapping the two toolbars repaints the dock only once.
    ThumbnailDock->setUpdatesEnabled(false);
    AdjustToolbar->setVisible(pgMode->currentWidget() == tsAdjust);
    RatingToolbar->setVisible(rating);
    // This covers every entry of the Rate submenu, including the separator and "No rate". The
    // rating toolbar holds the same 1 to 5 actions, so its buttons follow. On the adjust page
    // everything stays disabled, even with the catalogue open.
    for (QAction *item : miImageRate->actions())
        item->setEnabled(rating && CatalogueOpen());
    ThumbnailDock->setUpdatesEnabled(true);
}

void TMainForm::miExitClick()
{
    // Goes through closeEvent, so the window may stay open.
    close();
}

void TMainForm::miAboutClick()
{
    TAboutBox about(QStringLiteral("Glimmora"), this);
    about.exec();
}

void TMainForm::miWriteUSClick()
{
    ShellOpen(QLatin1String(FeedbackMailLink));
}

void TMainForm::miWWWHomePageClick()
{
    ShellOpen(QLatin1String(HomePageAddress));
}

void TMainForm::BuildColorSchemeMenu()
{
    auto *schemes = new QActionGroup(miColorScheme);
    const QStringList names = ThemeNames();
    // If no name matches "Athen", no scheme is applied and no item is checked.
    for (qsizetype i = 1; i < names.size(); ++i) { // the first, "Default", is not offered
        QAction *item = miColorScheme->addAction(names[i]);
        item->setCheckable(true);
        schemes->addAction(item);
        connect(item, &QAction::triggered, this, Guarded([this, item] { SelectColorScheme(item); }));
        if (names[i].compare(QLatin1String("Athen"), Qt::CaseInsensitive) == 0)
            SelectColorScheme(item);
    }
}

void TMainForm::SelectColorScheme(QAction *item)
{
    // The theme is looked up by the item's text. Checking the item through the exclusive group
    // unchecks the one before.
    ApplyTheme(item->text());
    item->setChecked(true);
}

void TMainForm::SetNavigationType(int style)
{
    Navigation->SetNavigationType(style);
    // Any style other than 0 shows the tree page.
    pgNavigation->setCurrentWidget(style == 0 ? tsList : tsTree);
}

void TMainForm::ApplyMode(int mode)
{
    if (mode >= 0 && mode < pgMode->count())
        pgMode->setCurrentIndex(mode);
    // setCurrentIndex on the page already active emits no currentChanged, hence the direct call.
    // For example, ApplyMode(5) with three pages keeps the current page, but still resyncs the
    // toolbars and marks its button.
    pgModeChange(); // also when the page was active already
    Actions.ModeItems[pgMode->currentIndex()]->setChecked(true);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Showing again, for example after a minimize, must not reload the choices.
    if (Shown)
        return;
    Shown = true;
    try {
        LoadDesktop();
    } catch (...) {
        ShowException();
    }
}


// Unsaved adjustments are not dropped without a question ("Cancel", or a save that fails, keeps
// the program open); then a slide show and the full-screen view end, and the window's choices go
// into the settings store.
void TMainForm::closeEvent(QCloseEvent *event)
{
    // Each early return leaves the event ignored, so the window stays open. The base handler at
    // the end accepts it.
    event->ignore();
    if (!frAdjust->CanLeave())
        return;
    EndSlideShow();
    // A failing save is reported, and the window still closes.
    try {
        SaveDesktop();
    } catch (...) {
        ShowException();
    }
    QMainWindow::closeEvent(event);
}
