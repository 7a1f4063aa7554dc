/*
 * Exercises rating from the main window against a real data module whose store lives under a
 * temporary XDG_DATA_HOME. The fixture writes four 32 by 24 pictures. Each TProgramRun builds the
 * data module, then the window, shows it and opens the folder, and runs can follow one another to
 * check a restart. Tests select pictures in the strip, rate them by digit keys, menu items or the
 * rating frame's own command, and read back both the frame's list and the stored rating.
 */
#include "MainForm.h"

#include "DataModule.h"
#include "ImageRatingFrame.h"
#include "ImageViewFrame.h"
#include "ModalScript.h"
#include "NavigationPane.h"
#include "RatingStore.h"
#include "ThumbView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A run of the program: the data module over the data home, then the main window, shown.
class TProgramRun {
public:
    explicit TProgramRun(const QString &folder)
    {
        Form.showMaximized();
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
        Form.findChild<TNavigationPane *>()->OpenFolder(folder + "/");
    }

    // Declared first, so the data module exists before the window; any error it reports fails the
    // test.
    TDM Data{[] { ADD_FAILURE() << "the data module reported an error"; }};
    TMainForm Form;
    TImageRatingFrame *frRating = Form.findChild<TImageRatingFrame *>(QStringLiteral("frRating"));
    TThumbView *Strip = Form.findChild<TThumbView *>(QStringLiteral("ThumbView"));

    // The main window's own command of that name (the rating frame has a "miNoRate" too).
    QAction *Command(const char *name) const
    {
        // Direct children only, so the rating frame's own miNoRate is not found.
        return Form.findChild<QAction *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }

    // Selects the picture in the strip, which lists the folder in the file system's order.
    void Show(const char *name)
    {
        // Checks every position; a name not listed leaves the selection as it was.
        for (int position = 0; position < Strip->Count(); ++position)
            if (Strip->BottomCaption(position) == QLatin1String(name))
                Strip->Select(position);
    }
    void PressKey(Qt::Key key) { QTest::keyClick(&Form, key); }
    QString ActiveTab() const { return frRating->pgRating()->tabText(frRating->pgRating()->currentIndex()); }

    void ActivateTab(const char *caption)
    {
        for (int tab = 0; tab < frRating->pgRating()->count(); ++tab)
            if (frRating->pgRating()->tabText(tab) == QLatin1String(caption))
                frRating->pgRating()->setCurrentIndex(tab);
    }

    // The names the rating frame lists, each with its number: "0:a.png".
    QStringList Listed() const
    {
        QStringList names;
        for (int position = 0; position < frRating->View()->Count(); ++position)
            names << frRating->View()->TopCaption(position) + ":" + frRating->View()->BottomCaption(position);
        return names;
    }

    // The names alone, sorted.
    QStringList ListedNames() const
    {
        QStringList names;
        for (int position = 0; position < frRating->View()->Count(); ++position)
            names << frRating->View()->BottomCaption(position);
        // Sorted so the tab checks do not depend on listing order.
        names.sort();
        return names;
    }
};

class MainFormRatingTest : public testing::Test {
protected:
    QTemporaryDir DataHome;
    // Read before the constructor body changes the variable, and written back by the destructor.
    const QByteArray OldDataHome = qgetenv("XDG_DATA_HOME");
    QTemporaryDir Folder;

    MainFormRatingTest()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(DataHome.path()));
        for (const char *name : {"a.png", "b.png", "c.png", "d.png"}) {
            QImage picture(32, 24, QImage::Format_RGB32);
            // Each picture differs in red, from 97 for 'a' to 100 for 'd'.
            picture.fill(QColor(name[0], 120, 150));
            EXPECT_TRUE(picture.save(Folder.filePath(QLatin1String(name))));
        }
    }
    ~MainFormRatingTest() override { qputenv("XDG_DATA_HOME", OldDataHome); }

    // Each run is its own object, so a test can end one and start another over the same store.
    std::unique_ptr<TProgramRun> Start() { return std::make_unique<TProgramRun>(Folder.path()); }

    static std::optional<int> StoredRating(const QString &path)
    {
        const std::string file = QFile::encodeName(path).toStdString();
        // The key uses the file's current information, and a picture without a rating gives
        // nullopt.
        return FindPictureRating(DM->tbImages(), PictureKey(file, FileInfoOf(*FindFileEntry(file))));
    }
};

TEST_F(MainFormRatingTest, TheDigitKeysRateThePictureShownOnlyInTheRatingMode)
{
    const auto run = Start();
    run->Show("b.png");
    const QString shown = Folder.filePath(QStringLiteral("b.png"));
    ASSERT_EQ(run->Form.findChild<TImageViewFrame *>(QStringLiteral("frImage"))->PicturePath(), shown);

    run->Command("TBXItem1")->trigger(); // Adjust
    run->PressKey(Qt::Key_4);
    // In the adjust mode the digit stores nothing and the frame stays on tab 1.
    EXPECT_EQ(StoredRating(shown), std::nullopt);
    EXPECT_EQ(run->ActiveTab(), QStringLiteral("1"));

    run->Command("TBXItem3")->trigger(); // Rating
    run->PressKey(Qt::Key_4);
    EXPECT_EQ(StoredRating(shown), 4);
    // In the rating mode the frame turns to the picture's new tab and lists it there.
    EXPECT_EQ(run->ActiveTab(), QStringLiteral("4"));
    EXPECT_EQ(run->Listed(), QStringList{"0:b.png"});
}

TEST_F(MainFormRatingTest, TheToolbarAndTheRateMenuRateAndNoRateUnrates)
{
    const auto run = Start();
    run->Command("TBXItem3")->trigger();
    const QString shown = Folder.filePath(QStringLiteral("c.png"));
    run->Show("c.png");
    const std::pair<const char *, std::optional<int>> steps[] = {
        {"miImageRate2", 2}, {"miImageRate5", 5}, {"miNoRate", std::nullopt}, {"miImageRate1", 1}};
    for (const auto &[item, rating] : steps) {
        run->Command(item)->trigger();
        EXPECT_EQ(StoredRating(shown), rating) << item;
    }
    // The last rating given, 1, decides the tab shown.
    EXPECT_EQ(run->ActiveTab(), QStringLiteral("1"));
    EXPECT_EQ(run->Listed(), QStringList{"0:c.png"});
}

TEST_F(MainFormRatingTest, TheFramesNoRateUnratesThePictureSelectedInItsList)
{
    const auto run = Start();
    run->Command("TBXItem3")->trigger();
    for (const char *picture : {"a.png", "b.png", "d.png"}) {
        run->Show(picture);
        run->PressKey(Qt::Key_3);
    }
    run->Show("c.png"); // the picture shown is not the one selected in the list
    ASSERT_EQ(run->Listed(), (QStringList{"0:a.png", "1:b.png", "2:d.png"}));
    // Position 1 in the frame's list is b.png.
    run->frRating->View()->Select(1);
    run->frRating->miNoRate()->trigger();
    EXPECT_EQ(run->Listed(), (QStringList{"0:a.png", "2:d.png"}));
    EXPECT_EQ(StoredRating(Folder.filePath(QStringLiteral("b.png"))), std::nullopt);
    EXPECT_EQ(StoredRating(Folder.filePath(QStringLiteral("a.png"))), 3);

    const TModalScript script; // with nothing selected, nothing happens and nothing is said
    run->frRating->miNoRate()->trigger();
    EXPECT_EQ(run->Listed(), (QStringList{"0:a.png", "2:d.png"}));
    EXPECT_EQ(script.Unexpected(), 0);
}

TEST_F(MainFormRatingTest, ClickingATabListsItsPictures)
{
    const auto run = Start();
    run->Command("TBXItem3")->trigger();
    run->Show("a.png");
    run->PressKey(Qt::Key_2);
    run->Show("d.png");
    run->PressKey(Qt::Key_5);
    run->ActivateTab("2");
    // Only a was rated 2, and no picture was rated 3.
    EXPECT_EQ(run->Listed(), QStringList{"0:a.png"});
    run->ActivateTab("3");
    EXPECT_TRUE(run->Listed().isEmpty());
}

TEST_F(MainFormRatingTest, RatingsSurviveARestart)
{
    {
        const auto run = Start();
        run->Command("TBXItem3")->trigger();
        const std::pair<const char *, Qt::Key> ratings[] = {{"a.png", Qt::Key_5}, {"b.png", Qt::Key_2}, {"c.png", Qt::Key_5}};
        for (const auto &[picture, key] : ratings) {
            run->Show(picture);
            run->PressKey(key);
        }
        // Closed here and destroyed at the block's end, so the second run can learn the ratings
        // only from the store.
        run->Form.close();
    }
    const auto run = Start();
    const std::pair<const char *, QStringList> tabs[] = {
        {"5", {"a.png", "c.png"}}, {"2", {"b.png"}}, {"1", {}}, {"4", {}}};
    for (const auto &[tab, listed] : tabs) {
        run->ActivateTab(tab);
        EXPECT_EQ(run->ListedNames(), listed) << tab;
    }
}

} // namespace
