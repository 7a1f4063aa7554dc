/*
 * Implements the gradient gauge. Mouse presses, drags and keys all turn into a value and go
 * through SetValue, which alone changes FValue, repaints and emits Changed. BarRect, MarkerX and
 * ValueAt share one bar geometry for converting between values and pixels, so a click puts the
 * marker under the pointer.
 */
#include "GradientGauge.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Half the marker's width; the bar is inset by this much at each end.
constexpr int MarkerHalfWidth = 4;
constexpr int GaugeHeight = 20;
constexpr int BarHeight = 12;
// The step for PageUp and PageDown, in units of value.
constexpr int PageStep = 10;

} // namespace

TGradientGauge::TGradientGauge(int minimum, int maximum, QColor startColor, QColor endColor, QWidget *parent)
    : QWidget(parent)
    , FMinimum(minimum)
    , FMaximum(maximum)
    , FValue(std::clamp(0, minimum, maximum))
    , FStartColor(startColor)
    , FEndColor(endColor)
{
    // The size is fixed, so the bar geometry depends only on these constants.
    setFixedSize(BarWidth, GaugeHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void TGradientGauge::SetValue(int value)
{
    // An equal value returns early, so dragging within one value's pixels emits no repeated
    // Changed.
    if (value < FMinimum || value > FMaximum || value == FValue)
        return;
    FValue = value;
    update();
    emit Changed(FValue);
}

QSize TGradientGauge::sizeHint() const
{
    return {BarWidth, GaugeHeight};
}

// The bar leaves half a marker free at each end, so the marker's centre reaches both ends. Its
// width is odd, so that a middle pixel stands for the middle of the range.
QRect TGradientGauge::BarRect() const
{
    // For example, with width 150, free is 142. Since 142 is even, the bar is 141 wide, from x 4
    // to 144, at y (20-12)/2 = 4.
    const int free = width() - 2 * MarkerHalfWidth;
    return {MarkerHalfWidth, (height() - BarHeight) / 2, free - (free + 1) % 2, BarHeight};
}

int TGradientGauge::MarkerX() const
{
    const QRect bar = BarRect();
    // For example, with range -255..255 and value 0, share is 0.5. The marker is at 4 + round(0.5
    // * 140) = 74, the bar's middle pixel.
    const double share = double(FValue - FMinimum) / (FMaximum - FMinimum);
    return bar.left() + int(std::lround(share * (bar.width() - 1)));
}

int TGradientGauge::ValueAt(int x) const
{
    const QRect bar = BarRect();
    // Clamping maps a pointer beyond either end to Minimum or Maximum. For example, x 200 gives
    // share 1, which is Maximum.
    const double share = std::clamp(double(x - bar.left()) / (bar.width() - 1), 0.0, 1.0);
    return FMinimum + int(std::lround(share * (FMaximum - FMinimum)));
}

void TGradientGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect bar = BarRect();
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    gradient.setColorAt(0, FStartColor);
    gradient.setColorAt(1, FEndColor);
    painter.fillRect(bar, gradient);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(bar.adjusted(0, 0, -1, -1));

    // The marker: a pointer above and below the bar, joined by a line across it.
    painter.setRenderHint(QPainter::Antialiasing);
    // Adding 0.5 centres the 1-pixel antialiased lines on the marker's pixel column.
    const double x = MarkerX() + 0.5;
    QPainterPath marker;
    marker.moveTo(x - MarkerHalfWidth, 0.5);
    marker.lineTo(x + MarkerHalfWidth, 0.5);
    marker.lineTo(x, bar.top() + 1.5);
    marker.closeSubpath();
    marker.moveTo(x - MarkerHalfWidth, height() - 0.5);
    marker.lineTo(x + MarkerHalfWidth, height() - 0.5);
    marker.lineTo(x, bar.bottom() - 0.5);
    marker.closeSubpath();
    // The marker is drawn in the highlight colour while the gauge has focus, to show where the
    // keys go.
    const QColor ink = hasFocus() ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
    painter.setPen(QPen(ink, 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawPath(marker);
    painter.drawLine(QPointF(x, bar.top()), QPointF(x, bar.bottom() + 1));
}

void TGradientGauge::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    SetValue(ValueAt(event->position().toPoint().x()));
}

void TGradientGauge::mouseMoveEvent(QMouseEvent *event)
{
    // Only a drag with the left button held moves the value.
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    SetValue(ValueAt(event->position().toPoint().x()));
}

void TGradientGauge::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        // The step is clamped first because SetValue ignores out-of-range values. For example, 250
        // with maximum 255 and PageUp gives 255 instead of nothing.
        return SetValue(std::max(FMinimum, FValue - 1));
    case Qt::Key_Right:
    case Qt::Key_Up:
        return SetValue(std::min(FMaximum, FValue + 1));
    case Qt::Key_PageDown:
        return SetValue(std::max(FMinimum, FValue - PageStep));
    case Qt::Key_PageUp:
        return SetValue(std::min(FMaximum, FValue + PageStep));
    case Qt::Key_Home:
        return SetValue(FMinimum);
    case Qt::Key_End:
        return SetValue(FMaximum);
    default:
        QWidget::keyPressEvent(event);
    }
}
