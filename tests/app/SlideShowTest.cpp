/*
 * Drives the real main window to test the slide show and the full-screen view. A show asks for its
 * timeout in a modal dialog answered by TModalScript, opens the full-screen view, steps through
 * the strip from the first picture behind transitions, and ends the view after the last.
 * Triggering the show or the full-screen view blocks in a wait until the view closes, so each test
 * schedules its in-view steps beforehand through WhenFullScreen, which polls from a timer running
 * inside that wait. The checks after the trigger then find the frame back in its panel and the
 * show state cleared.
 */
#include "MainForm.h"

#include "FullScreen.h"
#include "ImageView.h"
#include "ImageViewFrame.h"
#include "ModalScript.h"
#include "SlideShow.h"
#include "TestFolder.h"
#include "ThumbStrip.h"
#include "ThumbView.h"
#include "TransitionView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <ostream>

namespace {

// Drives the real main window: its strip, its frame, its full-screen view and its slide show.
class SlideShowTest : public testing::Test {
protected:
    TTestFolder Folder;
    TMainForm Form;
    // Found by object name or type; SetUp stops the test if any is missing.
    TImageViewFrame *frImage = Form.findChild<TImageViewFrame *>(QStringLiteral("frImage"));
    QWidget *pnImage = Form.findChild<QWidget *>(QStringLiteral("pnImage"));
    TThumbStrip *Strip = Form.findChild<TThumbStrip *>();
    TFullScreen *FullScreen = Form.findChild<TFullScreen *>();
    TSlideShow *Show = Form.findChild<TSlideShow *>();
    // Counts the Finished signals of the show's transition view, one per completed transition.
    QSignalSpy TransitionsDone{&Show->Transitions(), &TTransitionView::Finished};

    void SetUp() override
    {
        ASSERT_NE(frImage, nullptr);
        ASSERT_NE(pnImage, nullptr);
        ASSERT_NE(Strip, nullptr);
        ASSERT_NE(FullScreen, nullptr);
        ASSERT_NE(Show, nullptr);
        // Maximized and active so that key clicks reach the windows the tests use.
        Form.showMaximized();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }

    TThumbView &View() const { return *Strip->ThumbView(); }
    const TImageViewItems &Items() const { return frImage->Items(); }

    // Writes count PNG pictures p0, p1, ... with hues 60 apart, then lists the folder and checks
    // every one is shown.
    void ListPictures(int count)
    {
        for (int i = 0; i < count; ++i) {
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 60, 200, 200));
            ASSERT_TRUE(picture.save(Folder.PathOf(QStringLiteral("p%1.png").arg(i))));
        }
        Strip->ListFolder(Folder.Path() + "/");
        ASSERT_EQ(View().Count(), count);
    }

    // Runs the steps from inside the full-screen view's wait, once the view is open.
    void WhenFullScreen(std::function<void()> steps)
    {
        // The timer is owned by the form and ticks every 5 ms; once the full-screen window exists
        // it stops, deletes itself and runs the steps, so they run just once.
        auto *watch = new QTimer(&Form);
        watch->setInterval(5);
        QObject::connect(watch, &QTimer::timeout, [this, watch, steps = std::move(steps)] {
            if (!FullScreen->FullScreenWindow())
                return;
            watch->stop();
            watch->deleteLater();
            steps();
        });
        watch->start();
    }

    // Waits for the transition that runs, if one does.
    void AwaitTransition()
    {
        // Waits only when a transition is running, since a finished one has already sent its
        // signal; a stuck transition fails after 10 seconds.
        if (Show->Transitions().IsRunning()) {
            ASSERT_TRUE(TransitionsDone.wait(10000));
        }
    }

    // The state ending the full-screen view must restore: frame back in pnImage, normal toolbar,
    // and the Full Screen action unchecked with its normal caption.
    void ExpectFrameBackAsBefore()
    {
        EXPECT_EQ(FullScreen->FullScreenWindow(), nullptr);
        EXPECT_EQ(frImage->parentWidget(), pnImage);
        EXPECT_TRUE(frImage->isVisible());
        EXPECT_FALSE(Items().miFullScreen->isChecked());
        EXPECT_EQ(Items().miFullScreen->text(), "Full Screen");
        EXPECT_FALSE(frImage->ExtendedToolbar());
        EXPECT_FALSE(Items().miNextPicture->isVisible());
        EXPECT_TRUE(frImage->Toolbar()->isVisible());
        EXPECT_TRUE(frImage->Toolbar()->isEnabled());
    }

    // No show in progress: not running, its action unchecked, its timer stopped and its next
    // command disabled.
    void ExpectNoShow()
    {
        EXPECT_FALSE(Show->Running());
        EXPECT_FALSE(Items().miSlideShow->isChecked());
        EXPECT_FALSE(Show->SlideShowTimer().isActive());
        EXPECT_FALSE(Items().miSlideShowNext->isEnabled());
    }
};

TEST_F(SlideShowTest, ShowRunsFromTheFirstPictureToTheLastThenEndsTheFullScreenView)
{
    ListPictures(5);
    View().Select(2);
    // A second of the interval lasts 5 ms here, a transition 40 ms: an interval counted from
    // anything but the end of the transition would cut into it.
    Show->SetPace(5, 40);
    struct TStep {
        int position;
        bool inFullScreen;
        bool timerActive;
        bool transitionRunning;
        qsizetype transitionsDone;
    };
    // Filled from the view's ImageSelect signal with the show's state at each picture.
    std::vector<TStep> steps;
    QObject::connect(&View(), &TThumbView::ImageSelect, [&](int position) {
        steps.push_back({position, FullScreen->FullScreenWindow() != nullptr, Show->SlideShowTimer().isActive(),
                         Show->Transitions().IsRunning(), TransitionsDone.count()});
    });
    bool shownWithoutToolbar = false;
    WhenFullScreen([&] {
        shownWithoutToolbar = !frImage->Toolbar()->isVisible() && frImage->ImageView()->AutoFit();
    });
    // Sets 1 second, so with the pace above each interval lasts 5 ms.
    TModalScript dialog({[](QDialog &options) {
        options.findChild<QSpinBox *>(QStringLiteral("edSlideShow"))->setValue(1);
        PressButton("bnOK")(options);
    }});

    Items().miSlideShow->trigger(); // returns when the show has ended the full-screen view

    EXPECT_EQ(dialog.Answered(), 1);
    EXPECT_TRUE(shownWithoutToolbar);
    // One selection per picture, five in all, even though picture 2 was selected before the show.
    ASSERT_EQ(steps.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].position, i); // from the first, whatever was selected
        EXPECT_EQ(steps[i].inFullScreen, i > 0); // the first is chosen just before the view opens
        // Each picture comes in behind a transition, with the timer stopped; the next one comes
        // only after that transition has ended.
        EXPECT_FALSE(steps[i].timerActive);
        EXPECT_TRUE(steps[i].transitionRunning);
        // Before picture i, exactly i transitions have finished, which shows each picture waited
        // for the previous transition.
        EXPECT_EQ(steps[i].transitionsDone, i);
    }
    ExpectNoShow();
    // The view fits pictures during the show and stops fitting once it ends.
    EXPECT_FALSE(frImage->ImageView()->AutoFit());
    ExpectFrameBackAsBefore();
    // The last picture stays shown after the view closes.
    EXPECT_EQ(frImage->PicturePath(), View().Path(4));
}

TEST_F(SlideShowTest, KeysPauseResumeSkipAndEndTheShowWithTheView)
{
    ListPictures(4);
    // 600000 ms per second means the dialog's default of 10 seconds gives 6,000,000 ms.
    Show->SetPace(600000, 20); // the timer never fires by itself here
    TModalScript dialog({PressButton("bnOK")});
    bool stepsDone = false;
    WhenFullScreen([&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(FullScreen->FullScreenWindow()));
        QWidget *keys = frImage->ImageView()->viewport();
        AwaitTransition();
        EXPECT_EQ(View().Selected(), 0);
        EXPECT_TRUE(Show->SlideShowTimer().isActive());
        EXPECT_EQ(Show->SlideShowTimer().interval(), 10 * 600000); // 10 seconds, the dialog's default

        QTest::keyClick(keys, Qt::Key_Right); // moves on at once
        EXPECT_EQ(View().Selected(), 1);
        AwaitTransition();
        EXPECT_TRUE(Show->SlideShowTimer().isActive());

        QTest::keyClick(keys, Qt::Key_Space); // pauses
        EXPECT_EQ(View().Selected(), 1);
        EXPECT_FALSE(Show->SlideShowTimer().isActive());
        EXPECT_TRUE(Show->Running());

        QTest::keyClick(keys, Qt::Key_Space); // moves on and resumes
        EXPECT_EQ(View().Selected(), 2);
        AwaitTransition();
        EXPECT_TRUE(Show->SlideShowTimer().isActive());

        QTest::keyClick(keys, Qt::Key_Escape); // ends the show and the view
        EXPECT_FALSE(Show->Running());
        stepsDone = true;
    });

    Items().miSlideShow->trigger();

    EXPECT_TRUE(stepsDone);
    EXPECT_EQ(View().Selected(), 2);
    ExpectNoShow();
    ExpectFrameBackAsBefore();
}

TEST_F(SlideShowTest, NextOnTheLastPictureEndsTheShow)
{
    ListPictures(2);
    Show->SetPace(600000, 10);
    TModalScript dialog({PressButton("bnOK")});
    WhenFullScreen([&] {
        AwaitTransition();
        // The next command moves on at once, as the Right key does.
        Items().miSlideShowNext->trigger();
        EXPECT_EQ(View().Selected(), 1);
        AwaitTransition();
        // Next on the last picture ends the show, which closes the view and lets the trigger below
        // return.
        Items().miSlideShowNext->trigger();
        EXPECT_FALSE(Show->Running());
    });
    Items().miSlideShow->trigger();
    ExpectNoShow();
    ExpectFrameBackAsBefore();
}

TEST_F(SlideShowTest, AShowStartedInTheFullScreenViewEndsThatView)
{
    ListPictures(3);
    Show->SetPace(20, 10);
    TModalScript dialog({[](QDialog &options) {
        options.findChild<QSpinBox *>(QStringLiteral("edSlideShow"))->setValue(1);
        PressButton("bnOK")(options);
    }});
    bool clickReturned = false;
    WhenFullScreen([&] {
        Items().miSlideShow->trigger(); // the show runs in this view: the click returns at once
        clickReturned = Show->Running();
    });

    // The full-screen view opens first and the show starts inside it; the show's end also ends
    // this view.
    Items().miFullScreen->trigger(); // returns when the show has ended the view

    EXPECT_TRUE(clickReturned);
    // The show ran from the first picture to the last of the three.
    EXPECT_EQ(View().Selected(), 2);
    ExpectNoShow();
    ExpectFrameBackAsBefore();
}

TEST_F(SlideShowTest, ClosingTheFullScreenWindowEndsTheShow)
{
    ListPictures(3);
    Show->SetPace(600000, 10);
    TModalScript dialog({PressButton("bnOK")});
    WhenFullScreen([&] {
        AwaitTransition();
        FullScreen->FullScreenWindow()->close(); // as the window manager does
    });
    Items().miSlideShow->trigger();
    ExpectNoShow();
    ExpectFrameBackAsBefore();
    // Closing during the first picture leaves it selected.
    EXPECT_EQ(View().Selected(), 0);
}

TEST_F(SlideShowTest, AnEmptyStripOrACancelledDialogStartsNothing)
{
    ListPictures(0);
    {
        // With no pictures no dialog appears; Unexpected counts dialogs the script had no answer
        // for.
        TModalScript noDialog;
        Items().miSlideShow->trigger();
        EXPECT_EQ(noDialog.Unexpected(), 0);
    }
    ExpectNoShow();
    EXPECT_EQ(FullScreen->FullScreenWindow(), nullptr);

    ListPictures(3);
    View().Select(1);
    // A cancelled dialog leaves the selection at 1 and runs no transition.
    TModalScript cancelled({PressButton("bnCancel")});
    Items().miSlideShow->trigger();
    EXPECT_EQ(cancelled.Answered(), 1);
    ExpectNoShow();
    EXPECT_EQ(View().Selected(), 1);
    EXPECT_EQ(TransitionsDone.count(), 0);
    ExpectFrameBackAsBefore();
}

TEST_F(SlideShowTest, DoubleClickOpensTheFullScreenViewOnThePictureShown)
{
    ListPictures(3);
    View().Select(1);
    QStringList shown;
    WhenFullScreen([&] {
        EXPECT_EQ(frImage->window(), FullScreen->FullScreenWindow());
        EXPECT_EQ(FullScreen->FullScreenWindow()->windowTitle(), "Full Screen Preview");
        EXPECT_TRUE(FullScreen->FullScreenWindow()->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(Items().miFullScreen->isChecked());
        EXPECT_EQ(Items().miFullScreen->text(), "&Close");
        EXPECT_TRUE(frImage->ExtendedToolbar());
        EXPECT_TRUE(Items().miNextPicture->isVisible());
        shown << frImage->PicturePath();
        // The picture commands work here: Right shows the next picture.
        ASSERT_TRUE(QTest::qWaitForWindowActive(FullScreen->FullScreenWindow()));
        QTest::keyClick(frImage->ImageView()->viewport(), Qt::Key_Right);
        shown << frImage->PicturePath();
        Items().miFullScreen->trigger(); // "Close"
    });

    // Double-clicking the thumbnail at position 1 opens the view on that picture; the steps above
    // then close it.
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, View().EntryRect(1).center());

    EXPECT_EQ(shown, QStringList({View().Path(1), View().Path(2)}));
    EXPECT_EQ(TransitionsDone.count(), 0); // no show, no transitions
    ExpectFrameBackAsBefore();
}

// Every way of closing the full-screen window ends the view as "Close" does.
enum class TClosing { CloseButton, EscKey, WindowManager, MainWindowCloses };

class FullScreenClosingTest : public SlideShowTest, public testing::WithParamInterface<TClosing> {
protected:
    void Close(TFullScreenForm &window)
    {
        switch (GetParam()) {
        case TClosing::CloseButton:
            // trigger returns void, so its result is returned from this void method.
            return Items().miFullScreen->trigger();
        case TClosing::EscKey:
            return QTest::keyClick(frImage->ImageView()->viewport(), Qt::Key_Escape);
        case TClosing::WindowManager:
            window.close();
            return;
        case TClosing::MainWindowCloses:
            // Closing the main window must end the full-screen view too.
            Form.close();
            return;
        }
    }
};

TEST_P(FullScreenClosingTest, BringsTheFrameBack)
{
    ListPictures(1);
    bool closed = false;
    WhenFullScreen([&] {
        TFullScreenForm &window = *FullScreen->FullScreenWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        Close(window);
        closed = true;
    });
    // Runs the full-screen command directly; it returns once the scheduled steps have closed the
    // view.
    FullScreen->miFullScreenClick();
    EXPECT_TRUE(closed);
    EXPECT_EQ(FullScreen->FullScreenWindow(), nullptr);
    EXPECT_EQ(frImage->parentWidget(), pnImage);
    EXPECT_FALSE(Items().miFullScreen->isChecked());
    EXPECT_EQ(Items().miFullScreen->text(), "Full Screen");
    EXPECT_FALSE(frImage->ExtendedToolbar());
}

// Listed in the order of TClosing, since PrintTo and ClosingName index this array by the enum's
// value.
const char *const ClosingNames[] = {"CloseButton", "EscKey", "WindowManager", "MainWindowCloses"};

void PrintTo(TClosing closing, std::ostream *out)
{
    *out << ClosingNames[int(closing)];
}

// Gives each instantiated test its closing's name as suffix.
std::string ClosingName(const testing::TestParamInfo<TClosing> &info)
{
    return ClosingNames[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(FullScreen, FullScreenClosingTest,
                         testing::Values(TClosing::CloseButton, TClosing::EscKey, TClosing::WindowManager,
                                         TClosing::MainWindowCloses),
                         ClosingName);

} // namespace
