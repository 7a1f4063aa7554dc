/*
 * Tests TShellTree and TShellList over one TShellNamespaceModel rooted at a test folder holding
 * Trip, Trip/Day 1 and a hidden folder with a picture. The tree is checked for its start state,
 * for selecting and focusing items, for climbing to a parent and for honouring CanChange. The list
 * is checked for its root, opening folders, going up, leaving hidden folders out, and its context
 * menu and commands. Items are named by paths relative to the test folder through Item.
 */
#include "ShellNamespaceModel.h"
#include "ShellTestSupport.h"
#include "ShellViews.h"
#include "TestFolder.h"
#include "LinkCatcher.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

class ShellViewsTest : public testing::Test {
protected:
    // Builds the file-system item for a path below the test folder, whether or not that path
    // exists.
    TItemIdList Item(const QString &relative) const { return TItemIdList::FileSystem(Folder.PathOf(relative)); }

    TTestFolder Folder;
    // The files are there before the model starts reading the folder.
    bool Filled = !Folder.AddFile("Trip/a.jpg").isEmpty() && !Folder.AddFile("Trip/Day 1/b.jpg").isEmpty()
                  && !Folder.AddFile(".hidden/Pics/c.jpg").isEmpty();
    TShellNamespaceModel Model{QStringList{Folder.Path()}, IsTestPicture};
};

TEST_F(ShellViewsTest, TheTreeStartsWithMyComputerExpanded)
{
    TShellTree tree(Model);
    EXPECT_TRUE(tree.isExpanded(Model.MyComputerIndex()));
    EXPECT_FALSE(tree.FocusedItem());
    // The font and row height the tree sets for itself.
    EXPECT_EQ(tree.font().family(), "Tahoma");
    EXPECT_EQ(tree.font().pointSize(), 8);
    EXPECT_EQ(tree.sizeHintForRow(0), 17);
}

TEST_F(ShellViewsTest, SelectingAnItemExpandsDownToItAndFocusesIt)
{
    TShellTree tree(Model);
    QSignalSpy focused(&tree, &TShellTree::ItemFocused);
    // Selecting a file two levels down expands each folder on the way and emits ItemFocused once.
    ASSERT_TRUE(tree.SelectItem(Item("Trip/Day 1/b.jpg")));
    EXPECT_EQ(tree.FocusedItem(), Item("Trip/Day 1/b.jpg"));
    EXPECT_FALSE(tree.FocusedIsFolder());
    EXPECT_TRUE(tree.isExpanded(Model.IndexOf(Item("Trip/Day 1"))));
    EXPECT_EQ(focused.count(), 1);

    // Up moves the focus to the folder holding the file.
    tree.FocusParent();
    EXPECT_EQ(tree.FocusedItem(), Item("Trip/Day 1"));
    EXPECT_TRUE(tree.FocusedIsFolder());
}

TEST_F(ShellViewsTest, UpOnTheTopItemDoesNothing)
{
    TShellTree tree(Model);
    // My Computer has no parent, so Up keeps it focused.
    ASSERT_TRUE(tree.SelectItem(TItemIdList::MyComputer()));
    tree.FocusParent();
    EXPECT_EQ(tree.FocusedItem(), TItemIdList::MyComputer());
}

TEST_F(ShellViewsTest, ARefusalKeepsTheTreesFocusedItem)
{
    TShellTree tree(Model);
    ASSERT_TRUE(tree.SelectItem(Item("Trip")));
    int asked = 0;
    // CanChange is asked before each change of focus. Here both the select and the Up are asked
    // and refused, so the focus, the selection and the signal count stay as they were.
    tree.CanChange = [&] {
        ++asked;
        return false;
    };
    QSignalSpy focused(&tree, &TShellTree::ItemFocused);
    EXPECT_FALSE(tree.SelectItem(Item("Trip/a.jpg")));
    tree.FocusParent();
    EXPECT_EQ(tree.FocusedItem(), Item("Trip"));
    EXPECT_EQ(tree.selectionModel()->selectedIndexes(), QModelIndexList{Model.IndexOf(Item("Trip"))});
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(focused.count(), 0);
}

TEST_F(ShellViewsTest, TheListStartsAtMyComputerAndShowsFolders)
{
    TShellList list(Model);
    EXPECT_EQ(list.Root(), TItemIdList::MyComputer());
    QSignalSpy changed(&list, &TShellList::RootChanged);
    // Only an existing folder becomes the root; a file or a missing path is refused and leaves the
    // root and the signal count unchanged.
    ASSERT_TRUE(list.SetRoot(Item("Trip")));
    EXPECT_EQ(list.Root(), Item("Trip"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(list.SetRoot(Item("Trip/a.jpg")));
    EXPECT_FALSE(list.SetRoot(Item("gone")));
    EXPECT_EQ(list.Root(), Item("Trip"));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ShellViewsTest, EnterOnAFolderOpensItUnlessRefused)
{
    TShellList list(Model);
    ASSERT_TRUE(list.SetRoot(Item("Trip")));
    // Waits for Trip's rows, so Day 1 has an index before it is made current.
    WaitForFolder(Model, Folder.PathOf("Trip"), list.rootIndex());
    const QModelIndex day = Model.IndexOf(Item("Trip/Day 1"));
    list.setCurrentIndex(day);

    bool allow = false;
    // CanOpenFolder is asked on each Return; while it refuses, the list stays at Trip.
    list.CanOpenFolder = [&] { return allow; };
    QTest::keyClick(list.viewport(), Qt::Key_Return);
    EXPECT_EQ(list.Root(), Item("Trip"));
    allow = true;
    QTest::keyClick(list.viewport(), Qt::Key_Return);
    EXPECT_EQ(list.Root(), Item("Trip/Day 1"));
}

TEST_F(ShellViewsTest, UpClimbsToMyComputerAndStopsThere)
{
    TShellList list(Model);
    ASSERT_TRUE(list.SetRoot(Item("Trip")));
    // Up from Trip reaches the test folder, then My Computer, where it stops.
    list.GoUp();
    EXPECT_EQ(list.Root(), TItemIdList::FileSystem(Folder.Path()));
    list.GoUp();
    EXPECT_EQ(list.Root(), TItemIdList::MyComputer());
    list.GoUp();
    EXPECT_EQ(list.Root(), TItemIdList::MyComputer());
}

TEST_F(ShellViewsTest, TheListLeavesOutHiddenFolders)
{
    TShellList list(Model);
    ASSERT_TRUE(list.SetRoot(TItemIdList::FileSystem(Folder.Path())));
    WaitForFolder(Model, Folder.Path(), list.rootIndex());
    // .hidden is left out, and only Trip shows.
    EXPECT_EQ(RowNames(Model, list.rootIndex()), QStringList{"Trip"});
}

// A folder inside a hidden folder opens in both controls, and Up leads back through the hidden
// folder.
TEST_F(ShellViewsTest, AFolderInsideAHiddenFolderOpensInTheTreeAndTheList)
{
    TShellTree tree(Model);
    // A hidden folder that is never listed can still be selected by its path.
    ASSERT_TRUE(tree.SelectItem(Item(".hidden/Pics")));
    EXPECT_EQ(tree.FocusedItem(), Item(".hidden/Pics"));
    tree.FocusParent();
    EXPECT_EQ(tree.FocusedItem(), Item(".hidden"));

    TShellList list(Model);
    ASSERT_TRUE(list.SetRoot(Item(".hidden/Pics")));
    EXPECT_EQ(list.Root(), Item(".hidden/Pics"));
    WaitForFolder(Model, Folder.PathOf(".hidden/Pics"), list.rootIndex());
    EXPECT_EQ(RowNames(Model, list.rootIndex()), QStringList{"c.jpg"});
    list.GoUp();
    // The list's Up also leads back through the hidden folder.
    EXPECT_EQ(list.Root(), Item(".hidden"));
}

TEST_F(ShellViewsTest, FocusingAnItemOfTheListNamesIt)
{
    TShellList list(Model);
    ASSERT_TRUE(list.SetRoot(Item("Trip")));
    WaitForFolder(Model, Folder.PathOf("Trip"), list.rootIndex());
    QSignalSpy focused(&list, &TShellList::ItemFocused);
    // Making a row current emits ItemFocused once, carrying the row's item id.
    list.setCurrentIndex(Model.IndexOf(Item("Trip/a.jpg")));
    ASSERT_EQ(focused.count(), 1);
    EXPECT_EQ(focused.first().first().value<TItemIdList>(), Item("Trip/a.jpg"));
}

// The list's context menu: what it offers on a file, on a folder and on the folder shown, and
// what its commands do.
TEST_F(ShellViewsTest, TheListsContextMenuOpensAndCopiesTheItem)
{
    TShellList list(Model);
    ASSERT_TRUE(list.SetRoot(Item("Trip")));
    WaitForFolder(Model, Folder.PathOf("Trip"), list.rootIndex());
    const QString picture = Folder.PathOf("Trip/a.jpg");
    // Maps captions to actions; separators share the key "-", which only the captions list relies
    // on.
    const auto commands = [](QMenu *menu) {
        QMap<QString, QAction *> byCaption;
        for (QAction *command : menu->actions())
            byCaption[command->isSeparator() ? QStringLiteral("-") : command->text()] = command;
        return byCaption;
    };
    const auto captions = [](const QMenu *menu) {
        QStringList names;
        for (const QAction *command : menu->actions())
            names << (command->isSeparator() ? QStringLiteral("-") : command->text());
        return names;
    };

    const std::unique_ptr<QMenu> onFile(list.CreateContextMenu(Model.IndexOf(Item("Trip/a.jpg"))));
    // On a file the menu offers opening, opening its folder, copying the file and copying its
    // path.
    EXPECT_EQ(captions(onFile.get()), (QStringList{"Open", "Open in File Manager", "-", "Copy", "Copy Path"}));
    commands(onFile.get())["Copy Path"]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), picture);
    commands(onFile.get())["Copy"]->trigger();
    // Copy puts the file on the clipboard as a URL, and also as GNOME copied-files data: "copy", a
    // newline, then the encoded URL.
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->urls(), QList<QUrl>{QUrl::fromLocalFile(picture)});
    EXPECT_EQ(copied->data("x-special/gnome-copied-files"), "copy\n" + QUrl::fromLocalFile(picture).toEncoded());
    {
        TLinkCatcher catcher({"file"});
        commands(onFile.get())["Open"]->trigger();
        commands(onFile.get())["Open in File Manager"]->trigger();
        // "Open" opens the picture and "Open in File Manager" opens its folder, in that order.
        EXPECT_EQ(catcher.Opened,
                  (QList<QUrl>{QUrl::fromLocalFile(picture), QUrl::fromLocalFile(Folder.PathOf("Trip"))}));
    }
    // Opening a file leaves the list's root where it was.
    EXPECT_EQ(list.Root(), Item("Trip"));

    const std::unique_ptr<QMenu> onFolder(list.CreateContextMenu(Model.IndexOf(Item("Trip/Day 1"))));
    // Open on a folder makes that folder the list's root.
    commands(onFolder.get())["Open"]->trigger();
    EXPECT_EQ(list.Root(), Item("Trip/Day 1"));

    // An invalid index stands for the folder shown, now Trip/Day 1; its menu has no Open or Copy,
    // only the folder's path commands.
    const std::unique_ptr<QMenu> onShown(list.CreateContextMenu(QModelIndex()));
    EXPECT_EQ(captions(onShown.get()), (QStringList{"Open in File Manager", "-", "Copy Path"}));
    commands(onShown.get())["Copy Path"]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Folder.PathOf("Trip/Day 1"));
}

// At My Computer there is no path: only the commands that need none are offered enabled.
TEST_F(ShellViewsTest, OnMyComputerTheContextMenuNeedsNoPath)
{
    TShellList list(Model);
    const std::unique_ptr<QMenu> onShown(list.CreateContextMenu(QModelIndex()));
    // Separators are skipped, and every other command must be disabled.
    for (const QAction *command : onShown->actions())
        EXPECT_FALSE(!command->isSeparator() && command->isEnabled()) << command->text().toStdString();
}

} // namespace
