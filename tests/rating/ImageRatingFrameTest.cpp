/*
 * Tests the rating frame: five tabs for ratings 5 down to 1, a toolbar whose commands repeat in a
 * pop-up menu, and a list of pictures with the active tab's rating. The frame is bound to a
 * thumbnail strip and file list standing for the browsed folder, and to the Images table of a
 * rating catalogue. A rebuild lists, in the strip's order, the strip's pictures that the file list
 * knows and whose stored rating equals the tab's. Rating through the frame lets it switch tab,
 * append or remove an entry, while Store writes ratings behind its back. Delete, copy and move act
 * on every listed picture, and their modal dialogs are answered by a TModalScript.
 */
#include "BrowseFolderDialog.h"
#include "CatalogueTestFolder.h"
#include "FileOperation.h"
#include "ImageRatingFrame.h"
#include "ModalScript.h"
#include "NoRatedPictureList.h"
#include "RatingTestCatalogue.h"
#include "TestFolder.h"
#include "ThumbView.h"
#include "ThumbnailTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Chooses the folder in the folder picker and confirms it.
TModalScript::TAnswer ChooseFolder(const QString &folder)
{
    // The cast holds only when this answer is queued for the dialog that is the folder picker.
    return [folder](QDialog &dialog) {
        static_cast<TBrowseFolderDialog &>(dialog).SelectFolder(folder);
        dialog.findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    };
}

// The plain message box: its text is kept, then it is closed with "OK".
TModalScript::TAnswer ReadMessage(QString &text)
{
    // text is captured by reference, so the caller's string must outlive the script.
    return [&text](QDialog &dialog) {
        text = dialog.findChild<QLabel *>(QStringLiteral("Message"))->text();
        dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    };
}

// Members are built top to bottom: the catalogue folder and database come first, and the cache
// comes before Strip and Frame, which use it.
class ImageRatingFrameTest : public testing::Test {
protected:
    TCatalogueTestFolder CatalogueFolder;
    TEasyDatabase Database;
    TEasyTable Images{Database, "Images"};
    TTestFolder Folder;
    TRecordingSource Recorder;
    TThumbnailCache Cache{Recorder.Source()};
    // What the thumbnail strip holds: the listed folder's pictures and their file list.
    TThumbView Strip{Cache};
    TFileList FileList;
    TImageRatingFrame Frame{Cache};
    // Paths in the order listed, so in the tests a.jpg to e.jpg are indexes 0 to 4.
    QStringList Pictures;

    ImageRatingFrameTest()
    {
        // The catalogue file must exist before Images is opened.
        CreateRatingCatalogue(Database, CatalogueFolder.Path("Images.edb"));
        Images.Open();
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
            List(Folder.AddFile(QStringLiteral("photos/%1").arg(QLatin1String(name)), QByteArray(name)));
        // Bound once, so every later call in the tests works through this strip, file list and
        // table.
        Frame.BindRatingFrame(Strip, FileList, &Images);
        Frame.resize(248, 500);
    }

    void List(const QString &path)
    {
        Strip.AppendEntry(path, QString::number(Strip.Count()), QFileInfo(path).fileName());
        // The file entry is looked up by the path's encoded bytes and dereferenced, so the file
        // must exist.
        FileList.AddFile(*FindFileEntry(QFile::encodeName(path).toStdString()));
        Pictures << path;
    }

    // Rates through the frame, so its list and active tab follow the new rating.
    void Rate(const QString &path, int rating) { SetPictureRating(Images, Frame, QFile::encodeName(path).toStdString(), rating); }

    // Gives the pictures their ratings without telling the frame.
    void Store(const std::vector<std::pair<int, int>> &pictureRatings)
    {
        TNoRatedPictureList nothing;
        // Each pair is an index into Pictures and a rating.
        for (const auto &[picture, rating] : pictureRatings)
            SetPictureRating(Images, nothing, QFile::encodeName(Pictures[picture]).toStdString(), rating);
    }

    void ActivateTab(const char *caption)
    {
        for (int tab = 0; tab < Frame.pgRating()->count(); ++tab)
            if (Frame.pgRating()->tabText(tab) == QLatin1String(caption))
                Frame.pgRating()->setCurrentIndex(tab);
        // The change handler is called by hand after the index is set, and it rebuilds the list
        // for the tab now active.
        Frame.pgRatingChange();
    }

    QString ActiveTab() const { return Frame.pgRating()->tabText(Frame.pgRating()->currentIndex()); }

    // "top caption:file name" of every entry.
    QStringList Listed() const
    {
        QStringList entries;
        for (int position = 0; position < Frame.View()->Count(); ++position)
            entries << Frame.View()->TopCaption(position) + ":" + Frame.View()->BottomCaption(position);
        return entries;
    }
};

TEST_F(ImageRatingFrameTest, ItStartsOnTabOneWithItsToolbarRepeatedInThePopUpMenu)
{
    QStringList tabs;
    for (int tab = 0; tab < Frame.pgRating()->count(); ++tab)
        tabs << Frame.pgRating()->tabText(tab);
    // Tabs run from 5 down to 1, so tab index i holds rating 5 - i.
    EXPECT_EQ(tabs, (QStringList{"5", "4", "3", "2", "1"}));
    // The last tab, rating 1, is active at the start.
    EXPECT_EQ(ActiveTab(), QStringLiteral("1"));
    EXPECT_EQ(Frame.SelectedRating(), 1);

    const std::tuple<QAction *, const char *, const char *> items[] = {
        {Frame.miNoRate(), "No rate", "Delete photo from rating"},
        {Frame.miCopy(), "Copy to", "Copy rated photos to..."},
        {Frame.miMove(), "Move to", "Move rated photos to..."},
        {Frame.miDelete(), "Delete", "Delete photo from disk"},
    };
    QList<QAction *> commands;
    for (const auto &[item, caption, hint] : items) {
        EXPECT_EQ(item->text(), QLatin1String(caption));
        EXPECT_EQ(item->toolTip(), QLatin1String(hint));
        EXPECT_FALSE(item->icon().isNull()) << caption;
        commands << item;
    }
    QList<QAction *> menuCommands = Frame.pm()->actions();
    menuCommands.removeIf([](const QAction *item) { return item->isSeparator(); });
    // The menu holds the same four actions in toolbar order, separators aside.
    EXPECT_EQ(menuCommands, commands);
    EXPECT_EQ(Frame.findChild<QToolBar *>(QStringLiteral("Toolbar"))->iconSize(), QSize(24, 24));
}

TEST_F(ImageRatingFrameTest, SelectedRatingFollowsTheActiveTab)
{
    const std::pair<int, int> cases[] = {{0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}};
    for (const auto &[tab, rating] : cases) {
        Frame.pgRating()->setCurrentIndex(tab);
        EXPECT_EQ(Frame.SelectedRating(), rating) << tab;
    }
}

TEST_F(ImageRatingFrameTest, ARebuildListsThePicturesOfTheTabsRatingInTheStripsOrder)
{
    // d, a and e get rating 2, b gets 4, and c stays unrated.
    Store({{3, 2}, {0, 2}, {1, 4}, {4, 2}});
    ActivateTab("2");
    // Listed in strip order a, d, e rather than the order stored, and numbered afresh from 0.
    EXPECT_EQ(Listed(), (QStringList{"0:a.jpg", "1:d.jpg", "2:e.jpg"}));
    EXPECT_EQ(Frame.View()->Path(1), Pictures[3]);
    ActivateTab("4");
    EXPECT_EQ(Listed(), QStringList{"0:b.jpg"});
    ActivateTab("5");
    EXPECT_TRUE(Listed().isEmpty());
}

TEST_F(ImageRatingFrameTest, APictureTheFileListDoesNotKnowOrThatChangedSinceIsNotListed)
{
    const QString unknown = Folder.AddFile(QStringLiteral("photos/f.jpg"), "f");
    // f.jpg is in the strip but not in the file list.
    Strip.AppendEntry(unknown, QString::number(Strip.Count()), QStringLiteral("f.jpg"));
    Rate(unknown, 3);
    // Rewritten with longer content, a.jpg now has another size on disk.
    Folder.AddFile(QStringLiteral("photos/a.jpg"), "a.jpg grown");
    Rate(Pictures[0], 3); // its new size is rated; the file list still has the old one
    EXPECT_EQ(Listed(), (QStringList{"0:f.jpg", "1:a.jpg"})) << "each is appended when rated";
    ActivateTab("3");
    // A rebuild drops both: f.jpg is unknown to the file list, and the size the file list holds
    // for a.jpg no longer matches its rated key.
    EXPECT_TRUE(Listed().isEmpty());
}

TEST_F(ImageRatingFrameTest, RatingAPictureSwitchesToThatRatingsTabAndListsIt)
{
    Store({{0, 4}, {2, 2}});
    ActivateTab("2");
    ASSERT_EQ(Listed(), QStringList{"0:c.jpg"});
    // Rating d.jpg 4 switches to tab 4, and the list is rebuilt with a and d.
    Rate(Pictures[3], 4);
    EXPECT_EQ(ActiveTab(), QStringLiteral("4"));
    EXPECT_EQ(Listed(), (QStringList{"0:a.jpg", "1:d.jpg"}));
}

TEST_F(ImageRatingFrameTest, RatingWithTheActiveTabsRatingAppendsOnceOnly)
{
    Store({{2, 3}});
    ActivateTab("3");
    Rate(Pictures[0], 3);
    EXPECT_EQ(Listed(), (QStringList{"0:c.jpg", "1:a.jpg"}));
    // Already listed, so rating it 3 again appends nothing.
    Rate(Pictures[0], 3);
    EXPECT_EQ(Listed(), (QStringList{"0:c.jpg", "1:a.jpg"}));
    EXPECT_EQ(Frame.IndexOfListedPicture(Pictures[0].toUpper()), 1) << "the case of A to Z aside";
    // b.jpg is unrated, so it is not listed.
    EXPECT_EQ(Frame.IndexOfListedPicture(Pictures[1]), -1);
}

TEST_F(ImageRatingFrameTest, APictureFromAnotherFolderIsAppendedUntilTheNextRebuild)
{
    const QString elsewhere = Folder.AddFile(QStringLiteral("other/z.jpg"), "z");
    // z.jpg is outside the strip, yet it is appended because its rating equals the active tab's 1.
    Rate(elsewhere, 1);
    EXPECT_EQ(Listed(), QStringList{"0:z.jpg"});
    // A rebuild lists only the strip's pictures.
    Frame.RebuildRatingList();
    EXPECT_TRUE(Listed().isEmpty());
}

TEST_F(ImageRatingFrameTest, NoRateFromTheMiddleKeepsTheNumbersOfLaterEntries)
{
    Store({{0, 5}, {1, 5}, {2, 5}});
    ActivateTab("5");
    Rate(Pictures[1], 0);
    // c keeps its number 2: top captions are not renumbered until the next rebuild.
    EXPECT_EQ(Listed(), (QStringList{"0:a.jpg", "2:c.jpg"}));
    Rate(Pictures[4], 0); // not listed: nothing changes
    EXPECT_EQ(Listed(), (QStringList{"0:a.jpg", "2:c.jpg"}));
}

TEST_F(ImageRatingFrameTest, SelectedPathIsTheEntryMarkedInTheList)
{
    Store({{0, 1}, {1, 1}});
    Frame.RebuildRatingList();
    // Nothing is selected after a rebuild.
    EXPECT_TRUE(Frame.SelectedPath().isEmpty());
    Frame.View()->Select(1);
    EXPECT_EQ(Frame.SelectedPath(), Pictures[1]);
}

TEST_F(ImageRatingFrameTest, DeleteWithAnEmptyListDoesNothing)
{
    // With no answers queued, any dialog that opens counts as unexpected.
    const TModalScript script;
    Frame.miDeleteClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(script.Unexpected(), 0);
    for (const QString &picture : Pictures)
        EXPECT_TRUE(QFileInfo::exists(picture));
}

TEST_F(ImageRatingFrameTest, DeleteSendsEveryListedPictureToTheTrashAndSaysSo)
{
    // b and d get rating 1, the tab active from the start.
    Store({{1, 1}, {3, 1}});
    Frame.RebuildRatingList();
    QString message;
    const TModalScript script({ReadMessage(message)});
    Frame.miDeleteClick();
    EXPECT_EQ(message, QStringLiteral("Operation succesfully completed"));
    // Deleted files go to the Trash folder under the generic data location, whose info folder gets
    // a .trashinfo for each.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    for (int picture = 0; picture < Pictures.size(); ++picture)
        EXPECT_EQ(QFileInfo::exists(Pictures[picture]), picture != 1 && picture != 3) << picture;
    EXPECT_TRUE(QFileInfo::exists(trash + "/info/d.jpg.trashinfo"));
    EXPECT_EQ(Listed(), (QStringList{"0:b.jpg", "1:d.jpg"})) << "the list waits for the next rebuild";
}

TEST_F(ImageRatingFrameTest, CopyAndMoveAskForTheFolderAndActOnEveryListedPicture)
{
    struct TCase {
        QAction *item;
        bool sourcesKept;
    };
    // Copy runs first, then move, and the moved files are renamed back so the pictures are in
    // place for the next pass.
    for (const TCase &test : {TCase{Frame.miCopy(), true}, TCase{Frame.miMove(), false}}) {
        SCOPED_TRACE(test.item->text().toStdString());
        // Each command gets its own target folder, named after the action's object name.
        const QString target = Folder.AddFolder(test.item->objectName());
        Store({{0, 2}, {4, 2}});
        ActivateTab("2");
        QString message;
        const TModalScript script({ChooseFolder(target), ReadMessage(message)});
        Frame.miCopyClick(test.item);
        EXPECT_EQ(message, QStringLiteral("Operation succesfully completed"));
        // Only a.jpg and e.jpg, the pictures rated 2, arrive.
        EXPECT_EQ(QDir(target).entryList(QDir::Files), (QStringList{"a.jpg", "e.jpg"}));
        EXPECT_EQ(QFileInfo::exists(Pictures[0]), test.sourcesKept);
        EXPECT_TRUE(QFileInfo::exists(Pictures[1]));
        if (!test.sourcesKept)
            for (const char *name : {"a.jpg", "e.jpg"})
                QFile::rename(QDir(target).filePath(QLatin1String(name)), Folder.PathOf(QStringLiteral("photos/%1").arg(QLatin1String(name))));
    }
}

TEST_F(ImageRatingFrameTest, NoSuccessMessageWhenTheFolderPickerIsCancelledOrAFileIsSkipped)
{
    Store({{0, 1}, {1, 1}});
    Frame.RebuildRatingList();
    const QString target = Folder.AddFolder(QStringLiteral("target"));
    {
        // Cancelling the folder picker ends the command: one dialog answered and none unexpected.
        const TModalScript script({PressButton("bnCancel")});
        Frame.miCopyClick(Frame.miCopy());
        EXPECT_EQ(script.Answered(), 1);
        EXPECT_EQ(script.Unexpected(), 0);
    }
    // The existing a.jpg makes the copy ask about it, and answering No keeps its content while the
    // copy goes on to b.jpg.
    Folder.AddFile(QStringLiteral("target/a.jpg"), "kept");
    {
        const TModalScript script({ChooseFolder(target), PressButton("No")});
        Frame.miCopyClick(Frame.miCopy());
        EXPECT_EQ(script.Answered(), 2);
        EXPECT_EQ(script.Unexpected(), 0) << "no message after a skipped file";
    }
    QFile kept(QDir(target).filePath(QStringLiteral("a.jpg")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    EXPECT_TRUE(QFileInfo::exists(QDir(target).filePath(QStringLiteral("b.jpg"))));
}

TEST_F(ImageRatingFrameTest, TheListShowsAsManyColumnsAsFit)
{
    Frame.show();
    // Three pitches plus 60 pixels; the frame's layout decides how many columns fit, so only a
    // match with ColumnsThatFit and at least two are required.
    Frame.resize(TThumbView::Pitch * 3 + 60, 400);
    // Lets the resize and layout events run before the columns are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame.View()->GridColumns(), Frame.View()->ColumnsThatFit());
    EXPECT_GE(Frame.View()->GridColumns(), 2);
}

} // namespace
