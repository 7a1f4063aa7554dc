#pragma once

// The navigation pane: the folder tree and the folder list over the shell namespace, one of
// them shown at a time, Up, and the Back and Forward history with its drop-down menus. Every
// folder it arrives at is listed by the thumbnail strip.

#include "BrowserHooks.h"
#include "FolderHistory.h"
#include "ShellItemFilter.h"

#include <QObject>

#include <memory>

class QMenu;
class TItemIdList;
class TShellList;
class TShellNamespaceModel;
class TShellTree;
class TThumbStrip;
struct TMainActions;

class TNavigationPane : public QObject, public IFolderNavigator {
    Q_OBJECT
public:
    // The tree, the list and the history menus are made children of parent, which also owns the
    // pane. The window's parts may go before the pane: its destructor touches only the controls.
    TNavigationPane(const TMainActions &actions, TThumbStrip &strip, const TBrowserHooks &hooks, TPictureTest isPicture,
                    QWidget *parent);
    ~TNavigationPane() override;

    TShellTree *ShellTree() const { return FShellTree; }
    TShellList *ShellList() const { return FShellList; }
    const TFolderHistory &History() const { return FHistory; }
    TFolderHistory &History() { return FHistory; }

    // 0: the folder list is the active control, 1: the folder tree.
    int NavigationType() const { return FNavigationType; }
    // Shows the active control's folder in the other one, which becomes active.
    void SetNavigationType(int style);

    QString CurrentFolderPath() const override;
    void OpenFolder(const QString &path) override;
    void UpdateHistoryButtons() override;

    void ShellTreeItemFocused();
    void ShellListItemFocused(const TItemIdList &item);
    void ShellListRootChanged();
    void miFolderUpClick();
    void miBackClick();
    void miForwardClick();

private:
    const TMainActions &FActions;
    TThumbStrip &FStrip;
    std::unique_ptr<TShellNamespaceModel> FShellModel;
    TShellTree *FShellTree;
    TShellList *FShellList;
    TFolderHistory FHistory{*this};
    QMenu *FBackMenu;
    QMenu *FForwardMenu;
    int FNavigationType = 0;
    bool FOpening = false; // OpenFolder lists the folder itself, not the controls' events

    void ConnectControls(const TBrowserHooks &hooks);
    void ShowIn(int style, const TItemIdList &folder);
    void FillHistoryMenu(QMenu &menu, const QStringList &entries, void (TFolderHistory::*go)(int));
};
