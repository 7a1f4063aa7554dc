/*
 * Tests the navigation pane wired to a real thumbnail strip and main actions over a temporary
 * folder tree. It covers opening folders by path, the back, forward and up history, switching
 * between navigation style 0 (list) and style 1 (tree), and how focusing an item in the tree or
 * the list moves the strip. The strip's rating-list hook stands in as a counter of how often a
 * folder is listed. Each test starts from a fresh fixture, so history and counts begin empty.
 */
#include "MainActions.h"
#include "NavigationPane.h"
#include "ShellNamespace.h"
#include "ShellViews.h"
#include "TestFolder.h"
#include "TestPictures.h"
#include "ThumbStrip.h"
#include "ThumbView.h"
#include "ThumbnailTestSupport.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, and later ones take references to earlier ones: the
// cache uses the recorder, the strip uses the cache and hooks, and the pane uses the actions and
// the strip. Moving a member above what it uses would hand it an object not yet constructed.
class NavigationPaneTest : public testing::Test {
protected:
    TTestFolder Folder;
    // The files are there before the shell model starts reading folders.
    bool Filled = !Folder.AddFile("A/a1.jpg").isEmpty() && !Folder.AddFile("A/a2.jpg").isEmpty()
                  && !Folder.AddFile("A/Sub/s.jpg").isEmpty() && !Folder.AddFile("B/b.jpg").isEmpty();
    TRecordingSource Recorder;
    // The cache pulls thumbnails through the recorder's source, so requests the strip makes are
    // seen by the recorder instead of a real reader.
    TThumbnailCache Cache{Recorder.Source()};
    TBrowserHooks Hooks;
    QWidget Window;
    TMainActions Actions{&Window};
    TThumbStrip Strip{Cache, Hooks, IsTestPicture, &Window};
    TNavigationPane Pane{Actions, Strip, Hooks, IsTestPicture, &Window};
    // Bumped by the RebuildRatingList hook; the tests read it as the number of folder listings the
    // strip has done.
    int Listings = 0;

    // The hook is set in the body because the lambda captures this and must outlive member
    // construction; every listing then adds one.
    NavigationPaneTest() { Hooks.RebuildRatingList = [this] { ++Listings; }; }

    QString Path(const QString &relative) const { return Folder.PathOf(relative); }
    // Pane and strip report folders with a trailing slash, so expectations compare against this
    // form.
    QString FolderPath(const QString &relative) const { return Folder.PathOf(relative) + "/"; }
    // Shell items are compared as item id lists, the form the list root and tree focus return.
    TItemIdList Item(const QString &relative) const { return TItemIdList::FileSystem(Folder.PathOf(relative)); }
};

TEST_F(NavigationPaneTest, OpeningAFolderShowsAndListsItOnce)
{
    Pane.OpenFolder(FolderPath("A"));
    EXPECT_EQ(Pane.ShellList()->Root(), Item("A"));
    EXPECT_EQ(Pane.CurrentFolderPath(), FolderPath("A"));
    EXPECT_EQ(Strip.CurrentFolder(), FolderPath("A"));
    EXPECT_EQ(Strip.ThumbView()->Count(), 2);
    // A holds a1.jpg, a2.jpg and the folder Sub, so two thumbnails, and the one listing shows no
    // second rebuild of the strip.
    EXPECT_EQ(Listings, 1);
}

// The pane hides hidden folders, yet one inside them given by path opens in either style and
// the strip lists all its pictures, hidden ones too.
TEST_F(NavigationPaneTest, AFolderInsideAHiddenFolderOpensAndIsListed)
{
    Folder.AddFile(".hidden/Pics/c.jpg");
    Folder.AddFile(".hidden/Pics/.d.jpg");
    // Opening A first in each round makes the hidden folder open from the same starting folder in
    // both styles.
    for (const int style : {0, 1}) {
        SCOPED_TRACE(style);
        Pane.SetNavigationType(style);
        Pane.OpenFolder(FolderPath("A"));
        Pane.OpenFolder(FolderPath(".hidden/Pics"));
        EXPECT_EQ(Pane.CurrentFolderPath(), FolderPath(".hidden/Pics"));
        EXPECT_EQ(Strip.CurrentFolder(), FolderPath(".hidden/Pics"));
        // Two: c.jpg and the hidden .d.jpg.
        EXPECT_EQ(Strip.ThumbView()->Count(), 2);
    }
}

TEST_F(NavigationPaneTest, MyComputerAndFoldersThatAreGone)
{
    Pane.OpenFolder(FolderPath("A"));
    Pane.OpenFolder(MyComputerCaption);
    EXPECT_EQ(Pane.ShellList()->Root(), TItemIdList::MyComputer());
    // My Computer is reported by its parsing name plus a backslash, and the strip shows no
    // pictures for it.
    EXPECT_EQ(Pane.CurrentFolderPath(), MyComputerParsingName + "\\");
    EXPECT_EQ(Strip.ThumbView()->Count(), 0);

    Pane.OpenFolder(FolderPath("A"));
    // Opening a path that does not exist must leave both the list and the strip on A.
    Pane.OpenFolder(FolderPath("gone"));
    EXPECT_EQ(Pane.ShellList()->Root(), Item("A")) << "a folder that is gone leaves the list where it is";
    EXPECT_EQ(Strip.CurrentFolder(), FolderPath("A"));
}

TEST_F(NavigationPaneTest, BackAndForwardThroughTheButtonsAndMenus)
{
    Pane.OpenFolder(FolderPath("A"));
    // Clearing what the opening of A recorded makes A the oldest entry, so back is disabled until
    // B is opened.
    Pane.History().ClearBack();
    EXPECT_FALSE(Actions.miBack->isEnabled());
    Pane.OpenFolder(FolderPath("B"));
    Pane.OpenFolder(FolderPath("A/Sub"));
    EXPECT_TRUE(Actions.miBack->isEnabled());
    EXPECT_FALSE(Actions.miForward->isEnabled());
    // After A, B, A/Sub the back menu holds two entries with the most recent, B, first; triggering
    // the second jumps straight to A.
    ASSERT_EQ(Actions.miBack->menu()->actions().size(), 2);
    EXPECT_EQ(Actions.miBack->menu()->actions().at(0)->text(), FolderPath("B"));

    Actions.miBack->menu()->actions().at(1)->trigger();
    EXPECT_EQ(Pane.ShellList()->Root(), Item("A"));
    EXPECT_FALSE(Actions.miBack->isEnabled());
    ASSERT_TRUE(Actions.miForward->isEnabled());
    // Jumping two steps back moves both skipped folders onto forward, in the order they were
    // visited.
    EXPECT_EQ(Pane.History().Forward(), QStringList({FolderPath("B"), FolderPath("A/Sub")}));

    // Forward goes one step, to B, leaving only A behind it.
    Actions.miForward->trigger();
    EXPECT_EQ(Pane.ShellList()->Root(), Item("B"));
    EXPECT_EQ(Strip.CurrentFolder(), FolderPath("B"));
    EXPECT_EQ(Pane.History().Back(), QStringList{FolderPath("A")});
}

TEST_F(NavigationPaneTest, UpAndOpeningFoldersInTheList)
{
    Pane.OpenFolder(FolderPath("A/Sub"));
    // Up from A/Sub opens A and records A/Sub as the place to go back to.
    Actions.miFolderUp->trigger();
    EXPECT_EQ(Pane.ShellList()->Root(), Item("A"));
    EXPECT_EQ(Strip.CurrentFolder(), FolderPath("A"));
    EXPECT_EQ(Pane.History().Back().first(), FolderPath("A/Sub"));
}

TEST_F(NavigationPaneTest, SwitchingFromTheTreeToTheListShowsTheFocusedFolder)
{
    // Style 1 is the tree: the tree action is checked and the list action unchecked.
    Pane.SetNavigationType(1);
    EXPECT_TRUE(Actions.miTreeView->isChecked());
    EXPECT_FALSE(Actions.miListView->isChecked());
    Pane.OpenFolder(FolderPath("A/Sub"));
    EXPECT_EQ(Pane.ShellTree()->FocusedItem(), Item("A/Sub"));
    // Switching to style 0 roots the list at the folder the tree had focused.
    Pane.SetNavigationType(0);
    EXPECT_EQ(Pane.ShellList()->Root(), Item("A/Sub"));
    EXPECT_EQ(Strip.CurrentFolder(), FolderPath("A/Sub"));
    EXPECT_TRUE(Actions.miListView->isChecked());
}

TEST_F(NavigationPaneTest, SwitchingWithAFileFocusedShowsItsFolder)
{
    Pane.SetNavigationType(1);
    // Selecting a file in the tree lists its folder, and switching to the list then roots it at
    // that folder, not at the file.
    ASSERT_TRUE(Pane.ShellTree()->SelectItem(Item("B/b.jpg")));
    EXPECT_EQ(Strip.CurrentFolder(), FolderPath("B"));
    Pane.SetNavigationType(0);
    EXPECT_EQ(Pane.ShellList()->Root(), Item("B"));
}

TEST_F(NavigationPaneTest, FocusingAPictureInTheTreeSelectsItOrListsItsFolder)
{
    Pane.SetNavigationType(1);
    Pane.OpenFolder(FolderPath("A"));
    const int listings = Listings;
    // The strip's order is not fixed, so the test finds which position holds a2.jpg.
    const int a2 = Strip.ThumbView()->Path(0) == Path("A/a2.jpg") ? 0 : 1;
    ASSERT_TRUE(Pane.ShellTree()->SelectItem(Item("A/a2.jpg")));
    EXPECT_EQ(Strip.ThumbView()->Selected(), a2);
    // A picture in the folder already listed is only selected in the strip, without another
    // listing.
    EXPECT_EQ(Listings, listings) << "no listing for a picture of the folder listed";

    // A picture in another folder lists that folder, adding exactly one listing.
    ASSERT_TRUE(Pane.ShellTree()->SelectItem(Item("B/b.jpg")));
    EXPECT_EQ(Strip.CurrentFolder(), FolderPath("B"));
    EXPECT_EQ(Listings, listings + 1);
}

TEST_F(NavigationPaneTest, ARefusalKeepsTheTreeAndRecordsNothing)
{
    Pane.SetNavigationType(1);
    Pane.OpenFolder(FolderPath("A"));
    const QStringList back = Pane.History().Back();
    // With CanLeave refusing, the tree selection fails, the up command does nothing, and history
    // stays unchanged.
    Hooks.CanLeave = [] { return false; };
    EXPECT_FALSE(Pane.ShellTree()->SelectItem(Item("B")));
    Actions.miFolderUp->trigger();
    EXPECT_EQ(Pane.ShellTree()->FocusedItem(), Item("A"));
    EXPECT_EQ(Strip.CurrentFolder(), FolderPath("A"));
    EXPECT_EQ(Pane.History().Back(), back);
}

TEST_F(NavigationPaneTest, FocusingAnEntryOfTheListSelectsItsThumbnail)
{
    Pane.OpenFolder(FolderPath("A"));
    const int a2 = Strip.ThumbView()->Path(0) == Path("A/a2.jpg") ? 0 : 1;
    // Focusing a picture entry in the list selects its thumbnail; a folder entry matches none and
    // keeps the selection.
    Pane.ShellListItemFocused(Item("A/a2.jpg"));
    EXPECT_EQ(Strip.ThumbView()->Selected(), a2);
    Pane.ShellListItemFocused(Item("A/Sub"));
    EXPECT_EQ(Strip.ThumbView()->Selected(), a2) << "a folder matches no thumbnail";
}

} // namespace
