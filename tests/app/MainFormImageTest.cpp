/*
 * Checks the image frame as it sits in the maximised main window. The tests cover which toolbar
 * items it shows, its mouse mode, the Esc command reached from the window, and the picture keys
 * stepping through the thumbnail strip. They also cover a wallpaper failure reported in a dialog,
 * after which the frame still works.
 */
#include "MainForm.h"

#include "ImageView.h"
#include "ImageViewFrame.h"
#include "ModalAnswer.h"
#include "ThumbStrip.h"
#include "ThumbView.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

class MainFormImageTest : public testing::Test {
protected:
    TTestDataModule Data;
    TMainForm Form;
    TImageViewFrame *Frame = Form.findChild<TImageViewFrame *>(QStringLiteral("frImage"));

    void SetUp() override
    {
        ASSERT_NE(Frame, nullptr);
        Form.showMaximized();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
};

TEST_F(MainFormImageTest, FrameShowsOnlyTheEverydayItemsAndZoomsWithTheMouse)
{
    QStringList shown;
    for (const QAction *item : Frame->Toolbar()->actions())
        if (item->isVisible() && !item->isSeparator())
            shown << item->objectName();
    // Exactly these items, in toolbar order; hidden items and separators are left out.
    EXPECT_EQ(shown, QStringList({"miFullScreen", "miImageFit", "miImageSize", "miRotate90", "miRotate90m",
                                  "miSlideShow", "miWallPaper"}));
    EXPECT_EQ(Frame->ImageView()->MouseInteraction(), TImageView::TMouseInteraction::Zoom);
}

TEST_F(MainFormImageTest, EscKeyWorksInTheMainWindow)
{
    QSignalSpy escaped(Frame->Items().miEsc, &QAction::triggered);
    QTest::keyClick(&Form, Qt::Key_Escape);
    // A key sent to the window, not the frame, reaches miEsc exactly once.
    EXPECT_EQ(escaped.count(), 1);
}

// Home, Left, Right and End step through the strip while the picture has the focus; in the
// folder tree they keep their own meaning.
TEST_F(MainFormImageTest, ThePictureKeysStepThroughTheStripWhileThePictureHasTheFocus)
{
    QTemporaryDir folder;
    for (const char *name : {"a.png", "b.png", "c.png", "d.png"}) {
        QImage picture(32, 24, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(folder.filePath(QLatin1String(name))));
    }
    TThumbStrip *commands = Form.findChild<TThumbStrip *>();
    commands->ListFolder(folder.path() + "/");
    auto *strip = Form.findChild<TThumbView *>();
    ASSERT_EQ(strip->Count(), 4);
    ASSERT_EQ(strip->Selected(), 0);

    Frame->ImageView()->setFocus();
    const struct {
        Qt::Key key;
        int selected;
    } steps[] = {{Qt::Key_End, 3}, {Qt::Key_Left, 2}, {Qt::Key_Left, 1}, {Qt::Key_Home, 0}, {Qt::Key_Right, 1}};
    for (const auto &step : steps) {
        QTest::keyClick(Frame->ImageView(), step.key);
        EXPECT_EQ(strip->Selected(), step.selected) << step.key;
    }

    QWidget *tree = Form.findChild<QWidget *>(QStringLiteral("ShellTree"));
    ASSERT_NE(tree, nullptr);
    tree->setFocus();
    QSignalSpy last(commands->miLastPicture, &QAction::triggered);
    QTest::keyClick(tree, Qt::Key_End);
    // End in the tree must not trigger the strip's last-picture command.
    EXPECT_EQ(last.count(), 0);
}

TEST_F(MainFormImageTest, WallpaperFailureIsShownAndTheFrameGoesOn)
{
    QTemporaryDir folder;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(folder.filePath("shown.png")));
    Frame->LoadPicture(folder.filePath("shown.png"));
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder.path())); // no desktop tool and no feh
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");

    QString message;
    // Set before the trigger, since the error dialog is modal and the trigger returns only once it
    // is answered.
    AnswerNextModal([&message](QDialog &dialog) {
        message = dialog.findChild<QLabel *>(QStringLiteral("Message"))->text();
        dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
    Frame->Items().miWallPaper->trigger();
    // PATH is restored before the checks, as the variable outlives this test.
    qputenv("PATH", savedPath);

    EXPECT_TRUE(message.startsWith("Cannot set the wallpaper: no supported desktop")) << message.toStdString();
    // Written all the same, into the data module's folder.
    const QString bitmap = QFile::decodeName((Data.Data().DataFolder() + "VellaneWallpaper.bmp").c_str());
    // The bitmap is written at the picture's size despite the failure.
    EXPECT_TRUE(bitmap.startsWith(Data.HomePath())) << bitmap.toStdString();
    EXPECT_EQ(QImage(bitmap).size(), QSize(64, 48));
    Frame->Items().miImageSizes[5]->trigger();
    // A later size choice still updates the toolbar text, so the frame goes on working.
    EXPECT_EQ(Frame->Items().miImageSize->text(), "200%");
}

} // namespace
