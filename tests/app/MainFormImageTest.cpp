#include "MainForm.h"

#include "ImageView.h"
#include "ImageViewFrame.h"
#include "ModalAnswer.h"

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
    EXPECT_EQ(shown, QStringList({"miFullScreen", "miImageFit", "miImageSize", "miRotate90", "miRotate90m",
                                  "miSlideShow", "miWallPaper"}));
    EXPECT_EQ(Frame->ImageView()->MouseInteraction(), TImageView::TMouseInteraction::Zoom);
}

TEST_F(MainFormImageTest, EscKeyWorksInTheMainWindow)
{
    QSignalSpy escaped(Frame->Items().miEsc, &QAction::triggered);
    QTest::keyClick(&Form, Qt::Key_Escape);
    EXPECT_EQ(escaped.count(), 1);
}

TEST_F(MainFormImageTest, WallpaperFailureIsShownAndTheFrameGoesOn)
{
    QTemporaryDir folder;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(folder.filePath("shown.png")));
    Frame->SetDataFolder(folder.path() + "/");
    Frame->LoadPicture(folder.filePath("shown.png"));
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder.path())); // no desktop tool and no feh
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");

    QString message;
    AnswerNextModal([&message](QDialog &dialog) {
        message = dialog.findChild<QLabel *>(QStringLiteral("Message"))->text();
        dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    });
    Frame->Items().miWallPaper->trigger();
    qputenv("PATH", savedPath);

    EXPECT_TRUE(message.startsWith("Cannot set the wallpaper: no supported desktop")) << message.toStdString();
    EXPECT_EQ(QImage(folder.filePath("VellaneWallpaper.bmp")).size(), QSize(64, 48)); // written all the same
    Frame->Items().miImageSizes[5]->trigger();
    EXPECT_EQ(Frame->Items().miImageSize->text(), "200%");
}

} // namespace
