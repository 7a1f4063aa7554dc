#pragma once

// The main window: the navigation pane on the left, the picture in the centre, the rating and
// adjust pages on the right, the thumbnail strip at the bottom, the menus and toolbars.

#include "BrowserHooks.h"
#include "MainActions.h"

#include <QMainWindow>

class QMenu;
class QMenuBar;
class QStackedWidget;
class QToolBar;
class TAdjustImageFrame;
class TFullScreen;
class TImageRatingFrame;
class TImageViewFrame;
class TNavigationPane;
class TSlideShow;
class TSnapSplitter;
class TThumbStrip;
class TThumbnailCache;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The window works with what the data module DM offers: without a catalogue the rating
    // commands stay disabled; without a settings store every choice starts at its default.
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // Right-pane pages, in mode order.
    enum TMode { ModeRating = 0, ModeAdjust = 1, ModeComment = 2 };

    void miModeClick(QAction *item);
    void pgModeChange();
    void miExitClick();
    void miAboutClick();
    void miWriteUSClick();
    void miWWWHomePageClick();
    void SelectColorScheme(QAction *item);
    void SetNavigationType(int style);
    void miPrintImageClick();
    // Opens the adjust page the item's tag names.
    void miImageAdjustClick(QAction *item);
    // Rates the picture shown with the item's tag (0: no rating).
    void miImageRateClick(QAction *item);
    // Takes the rating from the picture selected in the rating frame's list.
    void frRatingmiNoRateClick();

    // The window's choices: applied when it is first shown, stored when it closes.
    void LoadDesktop();
    void SaveDesktop();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TMainActions Actions;
    // What the navigation pane and the thumbnail strip ask of the frames.
    TBrowserHooks BrowserHooks;
    TThumbnailCache *Thumbnails;
    TThumbStrip *Strip;
    TNavigationPane *Navigation;
    TFullScreen *FullScreen;
    TSlideShow *SlideShow;
    bool Shown = false;

    QWidget *TBXDock1;
    QMenuBar *MenuBar;
    QMenu *miImageRate;
    QMenu *miColorScheme;

    QWidget *pnNavigation;
    QToolBar *TBXToolbar1;
    QStackedWidget *pgNavigation;
    QWidget *tsTree;
    QWidget *tsList;
    QWidget *ShellTree;
    QWidget *ShellList;

    TSnapSplitter *Splitter;
    TSnapSplitter *ThumbSplitter;
    QWidget *pnThumb;
    QWidget *ThumbnailDock;
    QToolBar *RatingToolbar;
    QToolBar *AdjustToolbar;
    QWidget *ThumbView;

    TSnapSplitter *RatingSplitter;
    QWidget *pnImage;
    TImageViewFrame *frImage;
    QWidget *pnAdditional;
    QWidget *TBXDock4;
    QToolBar *tbMode;
    QStackedWidget *pgMode;
    QWidget *tsRating;
    QWidget *tsAdjust;
    QWidget *tsComment;
    TImageRatingFrame *frRating;
    TAdjustImageFrame *frAdjust;

    void CreateMenuBar();
    void CreateNavigationPane();
    void CreateThumbnailPane();
    void CreateImagePane();
    void CreateRightPane();
    void ArrangePanes();
    void ConnectCommands();
    void ConnectImageFrame();
    void ConnectAdjustFrame();
    void ConnectRatingFrame();
    void ConnectSlideShow();
    // Ends a slide show and the full-screen view, as their "Close" does.
    void EndSlideShow();
    void BuildColorSchemeMenu();
    // Makes the page at that position the active right-pane page (another position changes
    // nothing), sets the toolbars and the Rate submenu for it and marks its mode button.
    void ApplyMode(int mode);
};
