/*
 * Checks TGradientGauge over the range -255 to 255: its fixed width and starting value, which
 * values it refuses, and how clicks, dragging and keys move the value. The spy records every
 * Changed signal, so tests can tell real changes from ignored ones.
 */
#include "GradientGauge.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GradientGaugeTest : public testing::Test {
protected:
    TGradientGauge Gauge{-255, 255, Qt::black, Qt::white};
    QSignalSpy Changes{&Gauge, &TGradientGauge::Changed};
    // The bar is an odd number of pixels wide, so that one pixel stands for the middle value.
    static constexpr int Middle = TGradientGauge::BarWidth / 2 - 1;
};

TEST_F(GradientGaugeTest, IsABar150PixelsWideStartingAtZero)
{
    EXPECT_EQ(Gauge.width(), TGradientGauge::BarWidth);
    EXPECT_EQ(TGradientGauge::BarWidth, 150);
    EXPECT_EQ(Gauge.Value(), 0);
}

TEST_F(GradientGaugeTest, IgnoresAValueOutsideItsRangeOrEqualToItsOwn)
{
    // 0 is refused because it equals the current value, and the two others lie just outside the
    // range; none of them emits Changed.
    for (int refused : {256, -256, 0})
        Gauge.SetValue(refused);
    EXPECT_EQ(Gauge.Value(), 0);
    EXPECT_EQ(Changes.count(), 0);
    Gauge.SetValue(255);
    EXPECT_EQ(Gauge.Value(), 255);
    ASSERT_EQ(Changes.count(), 1);
    EXPECT_EQ(Changes.front().front().toInt(), 255);
}

TEST_F(GradientGaugeTest, AClickMovesTheMarkerToThePlaceClicked)
{
    const struct {
        int x;
        int value;
    } cases[] = {{0, -255}, {2, -255}, {Gauge.width() - 1, 255}, {Middle, 0}};
    for (const auto &c : cases) {
        Gauge.SetValue(100);
        QTest::mouseClick(&Gauge, Qt::LeftButton, {}, QPoint(c.x, Gauge.height() / 2));
        EXPECT_EQ(Gauge.Value(), c.value) << "x = " << c.x;
    }
}

TEST_F(GradientGaugeTest, DraggingFollowsTheMouse)
{
    QTest::mousePress(&Gauge, Qt::LeftButton, {}, QPoint(Middle, 5));
    // The move event is built by hand so that it reports the left button as held during the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(Gauge.width() - 1, 5), Gauge.mapToGlobal(QPointF(Gauge.width() - 1, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Gauge, &move);
    EXPECT_EQ(Gauge.Value(), 255);
    // Only the move changed the value, so exactly one Changed is expected.
    EXPECT_EQ(Changes.count(), 1) << "the press in the middle found the marker already there";
}

TEST_F(GradientGaugeTest, KeysStepTheValue)
{
    Gauge.setFocus();
    const struct {
        Qt::Key key;
        int value;
    } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_PageUp, 11}, {Qt::Key_Left, 10}, {Qt::Key_PageDown, 0},
                 {Qt::Key_End, 255}, {Qt::Key_Right, 255}, {Qt::Key_Home, -255}};
    for (const auto &step : steps) {
        QTest::keyClick(&Gauge, step.key);
        EXPECT_EQ(Gauge.Value(), step.value) << step.key;
    }
}

} // namespace
