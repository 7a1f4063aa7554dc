/*
 * Makes a two-pane splitter whose bars are TSnapHandle handles. Each handle draws a rounded button
 * with an arrow, and a left click that starts and ends on the button calls the splitter's Snap,
 * which folds or restores the chosen pane. Presses elsewhere on the bar fall through to normal
 * dragging.
 */
#include "SnapSplitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int BarThickness = 10;
constexpr int ButtonLength = 64;
const QColor Cream(255, 251, 240);

// A small triangle pointing along the bar's axis: towards the folding pane when it is open.
QPainterPath Arrow(const QRect &button, Qt::Orientation orientation, bool pointsToFirst)
{
    // The tip lies h from the centre and the base spreads 2h to each side; a tip of -3 on a
    // vertical bar makes the triangle point left.
    const QPointF c = QRectF(button).center();
    constexpr qreal h = 3;
    QPainterPath path;
    if (orientation == Qt::Horizontal) { // a vertical bar: left or right
        const qreal tip = pointsToFirst ? -h : h;
        path.moveTo(c.x() + tip, c.y());
        path.lineTo(c.x() - tip, c.y() - 2 * h);
        path.lineTo(c.x() - tip, c.y() + 2 * h);
    } else { // a horizontal bar: up or down
        const qreal tip = pointsToFirst ? -h : h;
        path.moveTo(c.x(), c.y() + tip);
        path.lineTo(c.x() - 2 * h, c.y() - tip);
        path.lineTo(c.x() + 2 * h, c.y() - tip);
    }
    path.closeSubpath();
    return path;
}

} // namespace

TSnapSplitter::TSnapSplitter(Qt::Orientation orientation, int foldingPane, QWidget *parent)
    : QSplitter(orientation, parent)
    , Folding(foldingPane)
{
    setHandleWidth(BarThickness);
    setChildrenCollapsible(false);
}

bool TSnapSplitter::IsFolded() const
{
    // QList::value gives 0 for a missing index, so a splitter without that pane counts as folded.
    return sizes().value(Folding) == 0;
}

void TSnapSplitter::Snap()
{
    QList<int> panes = sizes();
    if (panes.size() != 2)
        return;
    const int other = 1 - Folding;
    const int total = panes[0] + panes[1];
    // Example with folding pane 0 and sizes [300, 500]: 300 is kept and the sizes become [0, 800],
    // and the next snap gives back [300, 500]. The pane can collapse only while it is folded,
    // because children are otherwise not collapsible and a size of 0 would not hold.
    if (panes[Folding] > 0) {
        UnfoldedSize = panes[Folding];
        setCollapsible(Folding, true);
        panes[Folding] = 0;
    } else {
        setCollapsible(Folding, false);
        panes[Folding] = UnfoldedSize;
    }
    panes[other] = total - panes[Folding];
    setSizes(panes);
}

QSplitterHandle *TSnapSplitter::createHandle()
{
    return new TSnapHandle(orientation(), this);
}

TSnapHandle::TSnapHandle(Qt::Orientation orientation, TSnapSplitter *parent)
    : QSplitterHandle(orientation, parent)
    , Owner(parent)
{
    setMouseTracking(true);
}

QRect TSnapHandle::ButtonRect() const
{
    const QRect bar = rect();
    if (orientation() == Qt::Horizontal)
        return {bar.left() + 1, bar.center().y() - ButtonLength / 2, bar.width() - 2, ButtonLength};
    return {bar.center().x() - ButtonLength / 2, bar.top() + 1, ButtonLength, bar.height() - 2};
}

void TSnapHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect button = ButtonRect();
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(Cream);
    painter.drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    // With folding pane 0 open, true != false and the arrow points to the first pane; once folded,
    // it points the other way.
    const bool towardsFirst = (Owner->FoldingPane() == 0) != Owner->IsFolded();
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawPath(Arrow(button, orientation(), towardsFirst));
}

void TSnapHandle::mousePressEvent(QMouseEvent *event)
{
    // A press on the button is kept from the base handle, so it starts no drag.
    PressedOnButton = event->button() == Qt::LeftButton && ButtonRect().contains(event->position().toPoint());
    if (!PressedOnButton)
        QSplitterHandle::mousePressEvent(event);
}

void TSnapHandle::mouseMoveEvent(QMouseEvent *event)
{
    const bool overButton = ButtonRect().contains(event->position().toPoint());
    // The cursor changes only while the left button is up, so it stays the same during a drag.
    if (!(event->buttons() & Qt::LeftButton))
        setCursor(overButton ? Qt::PointingHandCursor
                             : (orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor));
    if (!PressedOnButton)
        QSplitterHandle::mouseMoveEvent(event);
}

void TSnapHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (!PressedOnButton) {
        QSplitterHandle::mouseReleaseEvent(event);
        return;
    }
    PressedOnButton = false;
    // Releasing away from the button cancels the snap.
    if (ButtonRect().contains(event->position().toPoint()))
        Owner->Snap();
    update();
}
