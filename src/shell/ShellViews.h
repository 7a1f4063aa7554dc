#pragma once

// The folder tree and the folder list of the navigation pane, both over one namespace model
// and drawn alike: a light gradient behind rows 17 pixels high in Tahoma 8 point, no border.

#include "ShellNamespace.h"

#include <QListView>
#include <QTreeView>

#include <functional>
#include <optional>

class QMenu;
class TShellNamespaceModel;

// The tree rooted at My Computer, which is expanded.
class TShellTree : public QTreeView {
    Q_OBJECT
public:
    explicit TShellTree(TShellNamespaceModel &model, QWidget *parent = nullptr);

    // Asked before the focused item changes; a refusal keeps the focused item.
    std::function<bool()> CanChange = [] { return true; };

    std::optional<TItemIdList> FocusedItem() const;
    bool FocusedIsFolder() const;
    // Expands the tree down to the item and focuses it; false when the tree does not show it.
    bool SelectItem(const TItemIdList &item);
    // Focuses the parent of the focused item; the top item has none.
    void FocusParent();

signals:
    void ItemFocused();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TShellNamespaceModel &FModel;
};

// The list of one folder, starting at My Computer. A double-click or Enter on a folder opens it.
class TShellList : public QListView {
    Q_OBJECT
public:
    explicit TShellList(TShellNamespaceModel &model, QWidget *parent = nullptr);

    // Asked before the list opens another folder at the user's request; a refusal keeps it.
    std::function<bool()> CanOpenFolder = [] { return true; };

    TItemIdList Root() const;
    // Shows the folder; false (and nothing changes) when it is no folder the list can show.
    bool SetRoot(const TItemIdList &folder);
    // Shows the parent folder; nothing happens at My Computer.
    void GoUp();
    // The shell's commands for the item, or for the folder shown when item is not valid: "Open"
    // (a folder opens in the list, a file in the desktop's default program), "Open in File
    // Manager" (the folder, or the file's folder), "Copy" (the item, as file managers paste it)
    // and "Copy Path". Commands that need a file-system path are disabled on My Computer.
    // The caller owns the menu.
    QMenu *CreateContextMenu(const QModelIndex &item);

signals:
    void RootChanged();
    void ItemFocused(const TItemIdList &item);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TShellNamespaceModel &FModel;

    void OpenFolder(const QModelIndex &folder);
    void ShowFolder(const QModelIndex &folder);
};
