/*
 * Tests TThumbStrip on its own over a temporary folder. Listing a folder shows the pictures
 * IsTestPicture accepts, in unsorted file-system order, selects and loads the first, records the
 * folder left through AddBackEntry and rebuilds the rating list. The first, previous, next and
 * last commands move the selection and set which buttons are enabled. The CanLeave hook can refuse
 * a move, and selecting by path and wrapping into rows are covered too. The fixture's hooks record
 * each call in its fields, which the tests read back.
 */
#include "TestFolder.h"
#include "TestPictures.h"
#include "ThumbStrip.h"
#include "ThumbView.h"
#include "ThumbnailTestSupport.h"

#include <QAction>
#include <QDir>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ThumbStripTest : public testing::Test {
protected:
    TTestFolder Folder;
    TRecordingSource Recorder;
    TThumbnailCache Cache{Recorder.Source()};
    TBrowserHooks Hooks;
    QWidget Window;
    TThumbStrip Strip{Cache, Hooks, IsTestPicture, &Window};
    QStringList Loaded;
    QStringList BackEntries;
    int RatingLists = 0;
    int LeaveQuestions = 0;
    bool MayLeave = true;

    ThumbStripTest()
    {
        // Each hook records its call so the tests can count loads, rebuilds and leave questions.
        Hooks.LoadPicture = [this](const QString &path) { Loaded << path; };
        Hooks.RebuildRatingList = [this] { ++RatingLists; };
        // Every question is counted; the answer comes from MayLeave, which a test can flip.
        Hooks.CanLeave = [this] {
            ++LeaveQuestions;
            return MayLeave;
        };
        Strip.AddBackEntry = [this](const QString &folder) { BackEntries << folder; };
        // 160 high, under the 261 the last test needs for rows, so the view keeps one row.
        Strip.ThumbView()->resize(600, 160);
    }

    // A relative path gets a trailing slash, the form in which the strip takes folders.
    QString Listed(const QString &relative = {}) const { return Folder.PathOf(relative) + (relative.isEmpty() ? "" : "/"); }

    void ListWithPictures(int count)
    {
        for (int i = 0; i < count; ++i)
            Folder.AddFile(QStringLiteral("p%1.jpg").arg(i));
        Strip.ListFolder(Folder.Path() + "/");
    }

    struct TButtons {
        bool first, previous, next, last;
        friend bool operator==(const TButtons &, const TButtons &) = default;
    };
    // A snapshot of which of the four picture buttons are enabled.
    TButtons Buttons() const
    {
        return {Strip.miFirstPicture->isEnabled(), Strip.miPrevPicture->isEnabled(), Strip.miNextPicture->isEnabled(),
                Strip.miLastPicture->isEnabled()};
    }
};

TEST_F(ThumbStripTest, ListingShowsThePicturesInFileSystemOrderAndSelectsTheFirst)
{
    for (const char *name : {"c.jpg", "a.png", "notes.txt", ".hidden.jpg", "b.JPG", "readme"})
        Folder.AddFile(name);
    // A folder whose name looks like a picture; entryList below asks only for files, so it is not
    // expected.
    Folder.AddFolder("sub.jpg");
    Strip.ListFolder(Folder.Path() + "/");

    // Unsorted keeps the order the file system gives, which the strip is expected to match; Hidden
    // and System include files such as .hidden.jpg.
    QStringList expected = QDir(Folder.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    expected.removeIf([](const QString &name) { return !IsTestPicture(name); });
    ASSERT_EQ(expected.size(), 4);
    const TThumbView &view = *Strip.ThumbView();
    ASSERT_EQ(view.Count(), 4);
    for (int position = 0; position < view.Count(); ++position) {
        // The top caption is the position number, the bottom caption the file name.
        EXPECT_EQ(view.TopCaption(position), QString::number(position));
        EXPECT_EQ(view.BottomCaption(position), expected[position]);
        EXPECT_EQ(view.Path(position), Folder.Path() + "/" + expected[position]);
    }
    EXPECT_EQ(Strip.FileList().Count(), 4);
    EXPECT_NE(Strip.FileList().FindFile(".hidden.jpg"), nullptr);
    EXPECT_EQ(Strip.FileList().FindFile("notes.txt"), nullptr);

    EXPECT_EQ(view.Selected(), 0);
    EXPECT_EQ(Strip.CurrentIndex(), 0);
    EXPECT_EQ(Loaded, QStringList{view.Path(0)});
    EXPECT_EQ(Strip.CurrentFolder(), Folder.Path() + "/");
    EXPECT_EQ(BackEntries, QStringList{QString()}) << "the folder left, empty at first";
    EXPECT_EQ(RatingLists, 1);
    EXPECT_FALSE(Recorder.AskedOnMainThread()) << "listing reads no picture; the workers make the thumbnails";
}

TEST_F(ThumbStripTest, AFolderWithoutPicturesOrNoFolderGivesAnEmptyStrip)
{
    ListWithPictures(2);
    Folder.AddFile("empty/notes.txt");
    // A folder without pictures, one that does not exist, a name starting with :: and an empty
    // string all give an empty strip.
    for (const QString &folder : {Listed("empty"), Listed("gone"), QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}\\"), QString()}) {
        Strip.ListFolder(folder);
        EXPECT_EQ(Strip.ThumbView()->Count(), 0) << folder.toStdString();
        EXPECT_EQ(Strip.FileList().Count(), 0);
        EXPECT_EQ(Strip.ThumbView()->Selected(), -1);
        EXPECT_EQ(Buttons(), (TButtons{false, false, false, false}));
    }
    EXPECT_EQ(Loaded.size(), 1) << "the image view keeps the picture it showed";
    // One rebuild for the first listing and one for each of the four, so even an empty listing
    // rebuilds.
    EXPECT_EQ(RatingLists, 5);
}

TEST_F(ThumbStripTest, RelistingTheSameFolderRecordsNothing)
{
    ListWithPictures(1);
    Strip.ListFolder(Folder.Path() + "/");
    // Only the first listing records an entry.
    EXPECT_EQ(BackEntries.size(), 1);
}

TEST_F(ThumbStripTest, PictureCommandsAndTheirButtons)
{
    ListWithPictures(3);
    // Each step runs a command through a member pointer and checks the selection and buttons after
    // it.
    const struct {
        const char *name;
        void (TThumbStrip::*command)();
        int selected;
        TButtons buttons;
    } steps[] = {
        {"Next", &TThumbStrip::miNextPictureClick, 1, {true, true, true, true}},
        {"Last", &TThumbStrip::miLastPictureClick, 2, {true, true, false, false}},
        {"Next at the end", &TThumbStrip::miNextPictureClick, 2, {true, true, false, false}},
        {"Previous", &TThumbStrip::miPrevPictureClick, 1, {true, true, true, true}},
        {"First", &TThumbStrip::miFirstPictureClick, 0, {false, false, true, true}},
        {"Previous at the start", &TThumbStrip::miPrevPictureClick, 0, {false, false, true, true}},
    };
    // At the first picture, first and previous are disabled.
    EXPECT_EQ(Buttons(), (TButtons{false, false, true, true}));
    for (const auto &step : steps) {
        (Strip.*step.command)();
        EXPECT_EQ(Strip.ThumbView()->Selected(), step.selected) << step.name;
        EXPECT_EQ(Strip.CurrentIndex(), step.selected) << step.name;
        EXPECT_EQ(Buttons(), step.buttons) << step.name;
    }
    // The first listing loads one, then Next, Last, Previous and First load one each: 5. The two
    // steps that stay in place load nothing.
    EXPECT_EQ(Loaded.size(), 5) << "selecting the same picture again loads nothing";
    Strip.miLastPicture->trigger();
    EXPECT_EQ(Strip.ThumbView()->Selected(), 2) << "the commands run their handlers";
}

TEST_F(ThumbStripTest, ARefusalToLeaveKeepsThePictureAndTheHighlight)
{
    ListWithPictures(3);
    MayLeave = false;
    Strip.ThumbView()->show();
    // A click on entry 2 asks CanLeave once; the refusal leaves selection, index, loads and
    // buttons as they were.
    QTest::mouseClick(Strip.ThumbView()->viewport(), Qt::LeftButton, {}, Strip.ThumbView()->EntryRect(2).center());
    EXPECT_EQ(LeaveQuestions, 1);
    EXPECT_EQ(Strip.ThumbView()->Selected(), 0);
    EXPECT_EQ(Strip.CurrentIndex(), 0);
    EXPECT_EQ(Loaded.size(), 1);
    EXPECT_EQ(Buttons(), (TButtons{false, false, true, true}));

    MayLeave = true;
    QTest::mouseClick(Strip.ThumbView()->viewport(), Qt::LeftButton, {}, Strip.ThumbView()->EntryRect(2).center());
    EXPECT_EQ(Strip.CurrentIndex(), 2);
    EXPECT_EQ(Loaded.size(), 2);
}

TEST_F(ThumbStripTest, AfterAFolderChangeTheFirstSelectionAsksOnlyForAnotherPosition)
{
    ListWithPictures(3);
    Folder.AddFile("other/x.jpg");
    Strip.ListFolder(Listed("other"));
    // Listing other from position 0 selects its position 0 without asking, and neither does the
    // relisting of the root.
    EXPECT_EQ(LeaveQuestions, 0) << "position 0 is the position of the picture shown";
    Strip.ListFolder(Folder.Path() + "/");
    Strip.ThumbView()->Select(2);
    Strip.ListFolder(Listed("other"));
    // Select(2) asks once, and listing other from position 2 asks again: 2.
    EXPECT_EQ(LeaveQuestions, 2);
}

TEST_F(ThumbStripTest, SelectingByPathIgnoresTheCaseOfAToZOnly)
{
    Folder.AddFile("IMG_1.jpg");
    Folder.AddFile(QString::fromUtf8("\xC3\x84pfel.jpg"));
    Strip.ListFolder(Folder.Path() + "/");
    const TThumbView &view = *Strip.ThumbView();
    // The strip's order is not fixed, so the test finds IMG_1.jpg's position.
    const int img = view.BottomCaption(0) == "IMG_1.jpg" ? 0 : 1;
    // Another case of A to Z still finds IMG_1.jpg.
    Strip.SelectPictureByPath(Folder.Path() + "/img_1.JPG");
    EXPECT_EQ(view.Selected(), img);
    // The second name given in its other case matches nothing, so the selection stays on
    // IMG_1.jpg.
    Strip.SelectPictureByPath(Folder.Path() + QString::fromUtf8("/\xC3\xA4pfel.jpg"));
    EXPECT_EQ(view.Selected(), img) << "only A to Z compare without case";
    // A path matching no picture leaves the selection unchanged.
    Strip.SelectPictureByPath(Folder.Path() + "/sub");
    EXPECT_EQ(view.Selected(), img);
}

TEST_F(ThumbStripTest, MoreThan260PixelsHighWrapsIntoRows)
{
    ListWithPictures(10);
    Window.show();
    TThumbView &view = *Strip.ThumbView();
    // The scroll bar's width comes out of the width the columns can use.
    const int scrollBar = view.verticalScrollBar()->sizeHint().width();
    const struct {
        QSize size;
        int columns;
    } cases[] = {{{700, 260}, 0}, {{700, 261}, (700 - scrollBar - 4) / 132}, {{140, 400}, 1}, {{700, 185}, 0}};
    for (const auto &c : cases) {
        view.resize(c.size);
        EXPECT_EQ(view.GridColumns(), c.columns) << c.size.width() << "x" << c.size.height();
    }
}

} // namespace
