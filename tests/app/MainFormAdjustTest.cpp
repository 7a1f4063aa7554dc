/*
 * Drives the main window's adjust frame on a one-colour 64 by 48 picture that SetUp writes into a
 * temporary folder and loads into the image frame. Tests change settings through the frame's spin
 * box or the window's commands and wait for the frame's Previewed signal. They then check the Save
 * commands, the written file, the tab shown, the view's picture and zoom mode, the prompt on
 * closing and the rating kept across a save.
 */
#include "MainForm.h"

#include "AdjustImageFrame.h"
#include "DataModule.h"
#include "ImageView.h"
#include "ImageViewFrame.h"
#include "ModalScript.h"
#include "RatingStore.h"
#include "WindowTestSupport.h"

#include "../rating/NoRatedPictureList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QTabBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

class MainFormAdjustTest : public testing::Test {
protected:
    TTestDataModule Data;
    TMainForm Form;
    TImageViewFrame *frImage = Form.findChild<TImageViewFrame *>(QStringLiteral("frImage"));
    TAdjustImageFrame *frAdjust = Form.findChild<TAdjustImageFrame *>(QStringLiteral("frAdjust"));
    QTemporaryDir Folder;
    // Uses Folder, so it must stay declared after it: members are constructed in declaration
    // order.
    QString Path = Folder.filePath(QStringLiteral("shown.png"));

    void SetUp() override
    {
        ASSERT_NE(frImage, nullptr);
        ASSERT_NE(frAdjust, nullptr);
        Form.showMaximized();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(90, 120, 150));
        ASSERT_TRUE(picture.save(Path));
        frImage->LoadPicture(Path);
    }

    // The main window's own command of that name (the frame has commands of the same names).
    QAction *Command(const char *name) const
    {
        // Direct children only, so the image frame's actions of the same names are never returned.
        return Form.findChild<QAction *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }

    void Brighten(int value)
    {
        QSignalSpy previewed(frAdjust, &TAdjustImageFrame::Previewed);
        frAdjust->findChild<QSpinBox *>(QStringLiteral("edBrightness"))->setValue(value);
        // Fails the test if no preview arrives within ten seconds of the change.
        ASSERT_TRUE(previewed.wait(10000));
    }
};

TEST_F(MainFormAdjustTest, TheLoadedPictureIsTheBaseAndSaveFollowsTheFrame)
{
    EXPECT_EQ(frAdjust->Preview().BasePicture().size(), QSize(64, 48));
    ASSERT_NE(Command("miSave"), nullptr);
    EXPECT_FALSE(Command("miSave")->isEnabled());
    Brighten(20);
    EXPECT_TRUE(Command("miSave")->isEnabled());
    EXPECT_TRUE(Command("miSaveAs")->isEnabled());
}

TEST_F(MainFormAdjustTest, FileSaveWritesTheAdjustedPicture)
{
    Brighten(20);
    Command("miSave")->trigger();
    // The fill of 90, 120, 150 brightened by 20 gives 110, 140, 170.
    EXPECT_EQ(QImage(Path).pixel(3, 3), qRgb(110, 140, 170));
}

TEST_F(MainFormAdjustTest, AdjustToolbarItemsOpenTheirPages)
{
    auto *pages = frAdjust->findChild<QTabWidget *>(QStringLiteral("pgAdjust"));
    const struct {
        const char *item;
        int page;
    } cases[] = {{"miAdjustCrop", 3}, {"miAdjustResize", 5}, {"miAdjustHome", 0}, {"miAdjustBrightness", 1}};
    for (const auto &c : cases) {
        Command(c.item)->trigger();
        EXPECT_EQ(pages->currentIndex(), c.page) << c.item;
    }
    Command("miAdjustCrop")->trigger();
    // Crop leaves the view selecting a region with the mouse and hides the page tabs.
    EXPECT_EQ(frImage->ImageView()->MouseInteraction(), TImageView::TMouseInteraction::Select);
    EXPECT_FALSE(pages->tabBar()->isVisible());
}

// "+90" and "-90" set the angle, and the preview turns the picture in the view.
TEST_F(MainFormAdjustTest, QuickRotationTurnsThePictureInTheView)
{
    for (QAction *turn : {frImage->Items().miRotate90, frImage->Items().miRotate90m}) {
        QSignalSpy previewed(frAdjust, &TAdjustImageFrame::Previewed);
        turn->trigger();
        // The angle is set, not added: after +90 the second item gives 270 rather than 0, and each
        // preview turns the 64 by 48 base into 48 by 64.
        EXPECT_EQ(frAdjust->Parameters().RotateAngle, turn == frImage->Items().miRotate90 ? 90 : 270);
        ASSERT_TRUE(previewed.wait(10000));
        EXPECT_EQ(frImage->ImageView()->Picture().size(), QSize(48, 64));
    }
}

// The view's fitting reaches the adjust frame: a percentage stops refitting after each preview,
// "Fit" on the toolbar or in the size menu brings it back.
TEST_F(MainFormAdjustTest, TheZoomChoiceSetsTheAdjustFramesFitMode)
{
    const TImageViewItems &items = frImage->Items();
    const struct {
        QAction *item;
        bool fitMode;
    } cases[] = {{items.miImageSizes[5], false}, {items.miImageFit, true},   {items.miImageSizes[2], false},
                 {items.miImageSizes[0], true},  {items.miImageSizes[4], false}, {items.miImageFit, true}};
    for (const auto &c : cases) {
        c.item->trigger();
        EXPECT_EQ(frAdjust->FitMode(), c.fitMode) << c.item->text().toStdString();
    }
}

// Closing the window with unsaved adjustments asks first; Cancel keeps the program open.
TEST_F(MainFormAdjustTest, ClosingWithUnsavedAdjustmentsAsks)
{
    Brighten(20);
    {
        // The inner block ends this script before the second is set up, so each close gets its own
        // answer.
        TModalScript script({PressButton("bnCancel")});
        EXPECT_FALSE(Form.close());
        EXPECT_EQ(script.Answered(), 1);
        EXPECT_TRUE(Form.isVisible());
    }
    const QByteArray before = [&] {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // This button closes without saving, so the file's bytes must match those read before.
    TModalScript script({PressButton("ElPopupButton2")});
    EXPECT_TRUE(Form.close());
    EXPECT_EQ(script.Answered(), 1);
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(MainFormAdjustTest, ClosingAnUnchangedPictureAsksNothing)
{
    TModalScript none;
    EXPECT_TRUE(Form.close());
    EXPECT_EQ(none.Unexpected(), 0);
}

// Saving over the picture's own file keeps its rating.
TEST_F(MainFormAdjustTest, SavingOverThePictureKeepsItsRating)
{
    {
        QFile file(Path); // written an hour ago, so that the save gives it a time of its own
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    TNoRatedPictureList list;
    SetPictureRating(DM->tbImages(), list, Path.toStdString(), 4);
    const std::string path = Path.toStdString();
    // The key combines the path with the file's current information, so a save that changes size
    // or time yields a new key.
    const TPictureKey before = PictureKey(path, FileInfoOf(*FindFileEntry(path)));
    Brighten(60);
    Command("miSave")->trigger();

    const TPictureKey after = PictureKey(path, FileInfoOf(*FindFileEntry(path)));
    ASSERT_FALSE(after == before) << "the save did not give the file a new size or time";
    // The rating follows the file to its new key and no longer answers for the old one.
    EXPECT_EQ(FindPictureRating(DM->tbImages(), after), 4);
    EXPECT_EQ(FindPictureRating(DM->tbImages(), before), std::nullopt);
}

} // namespace
