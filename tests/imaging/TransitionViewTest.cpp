/*
 * Tests TTransitionView, a widget laid over another widget that plays a transition from a captured
 * picture to what the covered widget shows now. The fixture covers a TPlainWidget filled with one
 * colour and swaps the view's clock for the Now field. Each test therefore moves time by hand, and
 * frames are checked against DrawTransition at a known progress. The order the tests follow is:
 * capture the old look, change the covered widget, Run with the capture, advance Now, and wait for
 * Finished.
 */
#include "TransitionView.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// A widget that shows one colour.
class TPlainWidget : public QWidget {
public:
    // Changing this alters what the next paint, and so the next capture, shows.
    QColor Colour = Qt::red;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Colour); }
};

QImage Plain(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

class TransitionViewTest : public testing::Test {
protected:
    TPlainWidget Covered;
    // Cover is declared after Covered, so it is built with an existing widget and, in reverse
    // order, destroyed before that widget.
    TTransitionView Cover{&Covered};
    // Now uses the same unit as Run's duration: 400 after a run of 800 means progress 0.5.
    qint64 Now = 1000;

    void SetUp() override
    {
        // The clock is set before any Run so that every frame time comes from Now.
        Cover.SetClock([this] { return Now; });
        Covered.resize(120, 80);
        Covered.show();
        // An ASSERT in SetUp ends the test before its body runs when the window is not exposed in
        // time.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Covered));
    }

    // Changes the widget from red to blue behind a transition.
    void RunRedToBlue(TTransitionEffect effect)
    {
        // The capture is taken before the colour changes, so it holds the red look.
        const QImage red = Cover.Capture();
        Covered.Colour = Qt::blue;
        Cover.Run(red, effect, 800);
    }
};

TEST_F(TransitionViewTest, CaptureIsWhatTheWidgetShows)
{
    const QImage captured = Cover.Capture();
    // The capture is measured in device pixels, so its size scales with the device pixel ratio.
    EXPECT_EQ(captured.size(), QSize(120, 80) * Covered.devicePixelRatioF());
    EXPECT_EQ(captured.convertToFormat(QImage::Format_RGB32), Plain(captured.size(), Qt::red));
}

TEST_F(TransitionViewTest, FramesFollowTheClockAndTheWidgetIsUncoveredAtTheEnd)
{
    QSignalSpy finished(&Cover, &TTransitionView::Finished);
    RunRedToBlue(TTransitionEffect::iettLeftRight1);
    EXPECT_TRUE(Cover.IsRunning());
    EXPECT_TRUE(Cover.isVisible());
    EXPECT_EQ(Cover.geometry(), Covered.rect());

    Now += 400;
    QImage expected;
    // This is the expected frame at progress 0.5, since 400 of the 800 units have passed.
    DrawTransition(TTransitionEffect::iettLeftRight1, 0.5, Plain({120, 80}, Qt::red), Plain({120, 80}, Qt::blue),
                   expected);
    EXPECT_EQ(Cover.Capture().convertToFormat(QImage::Format_RGB32), expected);
    EXPECT_EQ(Cover.grab().toImage().convertToFormat(QImage::Format_RGB32), expected); // what is painted
    EXPECT_EQ(finished.count(), 0);

    Now += 400;
    // wait runs the event loop until Finished is emitted or 2000 ms pass.
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(Cover.IsRunning());
    EXPECT_FALSE(Cover.isVisible());
    EXPECT_EQ(Cover.Capture().convertToFormat(QImage::Format_RGB32), Plain({120, 80}, Qt::blue));
}

TEST_F(TransitionViewTest, ANewSizeOfTheWidgetIsFollowed)
{
    QSignalSpy finished(&Cover, &TTransitionView::Finished);
    RunRedToBlue(TTransitionEffect::iettCrossDissolve);
    // Resizing in the middle of a run checks that the cover follows the new size.
    Covered.resize(200, 90);
    EXPECT_EQ(Cover.geometry(), Covered.rect());
    Now += 400;
    const QImage frame = Cover.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(frame.size(), QSize(200, 90) * Covered.devicePixelRatioF());
    // Red and blue half and half, everywhere.
    for (QPoint at : {QPoint(0, 0), QPoint(199, 89), QPoint(150, 10)}) {
        // A cross dissolve at 0.5 mixes 255 and 0 to about 128 in both red and blue, with 2
        // allowed for rounding.
        EXPECT_NEAR(qRed(frame.pixel(at)), 128, 2);
        EXPECT_NEAR(qBlue(frame.pixel(at)), 128, 2);
    }
    EXPECT_EQ(finished.count(), 0);
    Now += 400;
    ASSERT_TRUE(finished.wait(2000));
}

TEST_F(TransitionViewTest, ANewTransitionStartsFromTheFrameShownAndReplacesTheOldOne)
{
    QSignalSpy finished(&Cover, &TTransitionView::Finished);
    RunRedToBlue(TTransitionEffect::iettLeftRight1);
    Now += 400;
    const QImage halfWay = Cover.Capture();
    Covered.Colour = Qt::green;
    // The new transition starts from the half-way frame captured above, while the old one is still
    // running.
    Cover.Run(halfWay, TTransitionEffect::iettFadeOutIn, 800);
    EXPECT_EQ(finished.count(), 0); // the first one ended without a word
    // Now has not moved since the new Run, so the new transition is at progress 0 and still shows
    // halfWay.
    EXPECT_EQ(Cover.Capture().convertToFormat(QImage::Format_RGB32),
              halfWay.convertToFormat(QImage::Format_RGB32));
    Now += 800;
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(TransitionViewTest, WithNothingToChangeFromItEndsAtOnce)
{
    QSignalSpy finished(&Cover, &TTransitionView::Finished);
    Covered.Colour = Qt::blue;
    // A null starting picture leaves nothing to blend from, so Finished must come during Run
    // itself.
    Cover.Run(QImage(), TTransitionEffect::iettCrossDissolve, 800);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(Cover.IsRunning());
    EXPECT_FALSE(Cover.isVisible());
}

} // namespace
