/*
 * Tests the shell namespace: item ids that stand for My Computer or a file-system path, the filter
 * that decides which names appear, and TShellNamespaceModel. The model puts My Computer on top,
 * the given roots below it, and folders and pictures beneath those, read by its file-system
 * thread. The parsing tests check which strings resolve and to which parsing name. The model tests
 * wait for folders to load before checking rows. They also check that a lookup finds an item
 * through the root that holds it most closely, even inside hidden folders.
 */
#include "ShellNamespace.h"
#include "ShellNamespaceModel.h"
#include "ShellTestSupport.h"
#include "TestFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(ItemIdTest, MyComputerParsingNameTurnsBackIntoMyComputer)
{
    // The parsing name is accepted bare or with a trailing backslash or slash, and always gives
    // back the bare name.
    for (const QString &name : {MyComputerParsingName, MyComputerParsingName + "\\", MyComputerParsingName + "/"}) {
        const std::optional<TItemIdList> item = PathToItemId(name);
        ASSERT_TRUE(item) << name.toStdString();
        EXPECT_TRUE(item->IsMyComputer());
        EXPECT_EQ(ItemIdToPath(*item), MyComputerParsingName);
    }
    // Any other suffix, or the display caption, is not a parsing name.
    EXPECT_FALSE(PathToItemId(MyComputerParsingName + "x"));
    EXPECT_FALSE(PathToItemId(MyComputerCaption));
    EXPECT_EQ(GetSpecialFolderLocation(SpecialFolderMyComputer), TItemIdList::MyComputer());
}

TEST(ItemIdTest, PathsOfExistingItemsGiveTheirParsingNames)
{
    TTestFolder folder;
    const QString file = folder.AddFile("Photos/a.jpg");
    // Each input must resolve to its parsing name: a trailing slash is dropped and ".." is
    // resolved, while the root "/" stays as it is.
    const struct {
        QString path;
        QString parsingName;
    } cases[] = {
        {"/", "/"},
        {folder.PathOf("Photos"), folder.PathOf("Photos")},
        {folder.PathOf("Photos/"), folder.PathOf("Photos")},
        {folder.PathOf("Photos/../Photos/a.jpg"), file},
    };
    for (const auto &c : cases) {
        const std::optional<TItemIdList> item = PathToItemId(c.path);
        ASSERT_TRUE(item) << c.path.toStdString();
        EXPECT_EQ(ItemIdToPath(*item), c.parsingName) << c.path.toStdString();
    }
}

TEST(ItemIdTest, PathsThatNameNothingGiveNone)
{
    TTestFolder folder;
    // An empty path, a path to nothing and relative paths all give no item.
    for (const QString &path : {QString(), folder.PathOf("gone"), QStringLiteral("relative/path"), QStringLiteral("Photos")})
        EXPECT_FALSE(PathToItemId(path)) << path.toStdString();
}

TEST(ItemIdTest, TheParentOfTheRootIsMyComputer)
{
    EXPECT_EQ(TItemIdList::FileSystem("/home/a/b.jpg").Parent(), TItemIdList::FileSystem("/home/a"));
    // The file-system root's parent is My Computer, which itself has no parent.
    EXPECT_EQ(TItemIdList::FileSystem("/").Parent(), TItemIdList::MyComputer());
    EXPECT_FALSE(TItemIdList::MyComputer().Parent());
}

TEST(ItemFilterTest, FoldersAlwaysAndFilesOnlyWhenPictures)
{
    // Folders pass whatever their name; files pass only when IsTestPicture accepts the name. A
    // hidden picture passes here, so leaving hidden items out is the model's work, not the
    // filter's.
    const struct {
        bool isFolder;
        const char *name;
        bool shown;
    } cases[] = {
        {true, "Holiday", true},   {true, "x.jpg", true},  {false, "a.jpg", true},
        {false, ".hidden.png", true}, {false, "notes.txt", false}, {false, "jpg", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShellTreeItemAdding(c.isFolder, QString::fromUtf8(c.name), IsTestPicture), c.shown) << c.name;
}

class ShellNamespaceModelTest : public testing::Test {
protected:
    TTestFolder Folder;
};

TEST_F(ShellNamespaceModelTest, MyComputerHoldsTheRootsWithFoldersAndPicturesBelow)
{
    Folder.AddFile("a.jpg");
    Folder.AddFile("notes.txt");
    Folder.AddFile(".hidden.png");
    Folder.AddFolder(".cache");
    Folder.AddFolder("x.jpg");
    Folder.AddFolder("Sub");
    TShellNamespaceModel model({Folder.Path()}, IsTestPicture);
    const QModelIndex myComputer = model.index(0, 0);
    // The top level holds only My Computer, and below it one row per root.
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(myComputer.data().toString(), MyComputerCaption);
    EXPECT_EQ(model.ItemIdOf(myComputer), TItemIdList::MyComputer());
    ASSERT_EQ(model.rowCount(myComputer), 1);
    const QModelIndex root = model.index(0, 0, myComputer);
    EXPECT_EQ(model.ItemIdOf(root), TItemIdList::FileSystem(Folder.Path()));

    // A root's rows are read asynchronously, so names are taken only after the folder has loaded,
    // and sorted because their order isn't under test.
    WaitForFolder(model, Folder.Path(), root);
    QStringList names = RowNames(model, root);
    names.sort();
    EXPECT_EQ(names, QStringList({"Sub", "a.jpg", "x.jpg"})) << "hidden items are left out";
    // A folder named like a picture is still a folder.
    const QModelIndex folderLikePicture = model.IndexOf(TItemIdList::FileSystem(Folder.PathOf("x.jpg")));
    ASSERT_TRUE(folderLikePicture.isValid());
    EXPECT_TRUE(model.IsFolder(folderLikePicture));
    EXPECT_FALSE(model.IsFolder(model.IndexOf(TItemIdList::FileSystem(Folder.PathOf("a.jpg")))));
    // notes.txt was filtered out, so it has no index.
    EXPECT_FALSE(model.IndexOf(TItemIdList::FileSystem(Folder.PathOf("notes.txt"))).isValid());
}

TEST_F(ShellNamespaceModelTest, AnItemIsFoundInTheRootHoldingItMostClosely)
{
    const QString photo = Folder.AddFile("home/Pictures/b.png");
    // Two roots, one inside the other, with the photo below both.
    TShellNamespaceModel model({Folder.Path(), Folder.PathOf("home")}, IsTestPicture);
    const QModelIndex found = model.IndexOf(TItemIdList::FileSystem(photo));
    ASSERT_TRUE(found.isValid());
    EXPECT_EQ(model.ItemIdOf(found), TItemIdList::FileSystem(photo));
    EXPECT_EQ(found.data().toString(), "b.png");

    // The found row hangs under the second root, the closer one, not under "home" inside the first
    // root.
    const QModelIndex pictures = found.parent();
    EXPECT_EQ(model.ItemIdOf(pictures), TItemIdList::FileSystem(Folder.PathOf("home/Pictures")));
    const QModelIndex homeRoot = pictures.parent();
    EXPECT_EQ(homeRoot, model.index(1, 0, model.MyComputerIndex()));
    EXPECT_EQ(homeRoot.parent(), model.MyComputerIndex());
    // A path outside every root has no index.
    EXPECT_FALSE(model.IndexOf(TItemIdList::FileSystem("/elsewhere/c.png")).isValid());
}

// A folder inside a hidden folder, asked for by its path (a stored folder, the history), is
// found and lists its pictures; the hidden folders on its way are shown from then on, while
// the other hidden items stay out.
TEST_F(ShellNamespaceModelTest, AFolderInsideAHiddenFolderIsStillFound)
{
    Folder.AddFile("Photos/p.jpg");
    Folder.AddFile("Photos/.thumbs/e.jpg");
    Folder.AddFile(".local/share/Pics/a.jpg");
    Folder.AddFile(".local/share/Pics/.b.jpg");
    Folder.AddFile(".local/share/.other/c.jpg");
    Folder.AddFile(".cache/d.jpg");
    const auto sortedRows = [](const TShellNamespaceModel &model, const QModelIndex &folder) {
        QStringList names = RowNames(model, folder);
        names.sort();
        return names;
    };
    // Each case gives the rows on the way down, then the rows of the top folder, of the folder's
    // parent and of the folder itself after the lookup. Hidden folders on the way now show, but
    // hidden siblings such as .other and .b.jpg stay out. For .cache the parent is the top folder,
    // so both lists agree.
    const struct {
        QString folder;
        QStringList way; // the rows from the top folder down to it
        QStringList topRows;
        QStringList parentRows;
        QStringList folderRows;
    } cases[] = {
        {".local/share/Pics", {".local", "share", "Pics"}, {".local", "Photos"}, {"Pics"}, {"a.jpg"}},
        {".cache", {".cache"}, {".cache", "Photos"}, {".cache", "Photos"}, {"d.jpg"}},
        {"Photos/.thumbs", {"Photos", ".thumbs"}, {"Photos"}, {".thumbs", "p.jpg"}, {"e.jpg"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // A fresh model per case, so folders revealed by an earlier case don't show.
        TShellNamespaceModel model({Folder.Path()}, IsTestPicture);
        const QModelIndex root = model.index(0, 0, model.MyComputerIndex());
        WaitForFolder(model, Folder.Path(), root);
        // Before the lookup, every hidden item is left out.
        EXPECT_EQ(RowNames(model, root), QStringList{"Photos"});

        const TItemIdList item = TItemIdList::FileSystem(Folder.PathOf(c.folder));
        const QPersistentModelIndex found = model.IndexOf(item); // rows move while folders are read
        ASSERT_TRUE(found.isValid());
        EXPECT_EQ(model.ItemIdOf(found), item);
        EXPECT_TRUE(model.IsFolder(found));
        QStringList way;
        // Walks up from the found row to the root, prepending each name.
        for (QModelIndex row = found; row.isValid() && row != root; row = row.parent())
            way.prepend(row.data().toString());
        EXPECT_EQ(way, c.way);

        WaitForFolder(model, item.Path(), found);
        EXPECT_EQ(sortedRows(model, found), c.folderRows);
        // The parent may already have been read during the lookup, so it is fetched and waited for
        // only when the model can still fetch it.
        if (model.canFetchMore(found.parent()))
            WaitForFolder(model, QFileInfo(item.Path()).path(), found.parent());
        EXPECT_EQ(sortedRows(model, found.parent()), c.parentRows);
        EXPECT_EQ(sortedRows(model, root), c.topRows);
    }
}

TEST_F(ShellNamespaceModelTest, FilesAddedLaterAppearThroughTheFilter)
{
    TShellNamespaceModel model({Folder.Path()}, IsTestPicture);
    const QModelIndex root = model.index(0, 0, model.MyComputerIndex());
    WaitForFolder(model, Folder.Path(), root);
    // The test folder starts empty.
    EXPECT_EQ(model.rowCount(root), 0);

    // The spy is made before the files are added, so no insertion is missed.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    Folder.AddFile("late.txt");
    Folder.AddFile("late.jpg");
    // Keeps waiting, because an insertion may arrive before any row exists under root.
    while (model.rowCount(root) == 0)
        ASSERT_TRUE(inserted.wait(10000));
    // late.txt never appears, and the insertion's parent is the root.
    EXPECT_EQ(RowNames(model, root), QStringList{"late.jpg"});
    EXPECT_EQ(inserted.first().at(0).value<QModelIndex>(), root);
}

} // namespace
