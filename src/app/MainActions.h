#pragma once

// The commands of the main window. One QAction serves a command wherever it is offered: its
// menu item, its toolbar button and its pop-up entry show the same state. The command's
// argument (a rating, a page, a mode) is the action's tag, kept as its data.

#include <array>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QObject;
class QToolBar;

struct TMainActions {
    explicit TMainActions(QObject *owner);

    // File
    QAction *miSave;   // also the adjust toolbar's "Save" (miAdjustSave)
    QAction *miSaveAs; // also the adjust toolbar's "Save As" (miAdjustSaveAs)
    QAction *miExit;

    // Images: "Rate to One" … "Rate to Five" (index rating − 1) are also the rating toolbar's
    // buttons "1" … "5" (miRate1 … miRate5); "No rate" has the tag 0.
    std::array<QAction *, 5> miImageRate;
    QAction *miNoRate;
    QAction *miPrintImage;
    QAction *miPrintThumbnails;

    // Help
    QAction *miWriteUS;
    QAction *miWWWHomePage;
    QAction *miAbout;

    // The mode toolbar's buttons "Rating", "Adjust", "Comment" (TBXItem3, TBXItem1, TBXItem2), in
    // page order: exactly one of them is marked.
    QActionGroup *ModeGroup;
    std::array<QAction *, 3> ModeItems;

    // The adjust toolbar's pages: Home, Brightness and Contrast, Color, Crop, Rotate and Flip, Resize.
    std::array<QAction *, 6> AdjustPages;

    // The navigation toolbar.
    QAction *miTreeView;
    QAction *miListView;
    QAction *miBack;
    QAction *miForward;
    QAction *miFolderUp;
};

// The argument a command carries.
int Tag(const QAction *item);

// The menus of the menu bar; the two submenus filled at run time are handed back.
struct TMainMenus {
    QMenu *miImageRate;
    QMenu *miColorScheme;
};
TMainMenus FillMenuBar(QMenuBar &menuBar, const TMainActions &actions);

void FillNavigationToolbar(QToolBar &toolbar, const TMainActions &actions);
void FillModeToolbar(QToolBar &toolbar, const TMainActions &actions);
void FillRatingToolbar(QToolBar &toolbar, const TMainActions &actions);
void FillAdjustToolbar(QToolBar &toolbar, const TMainActions &actions);
