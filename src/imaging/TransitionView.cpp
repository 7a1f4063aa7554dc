/*
 * Overlay child widget that plays a transition over its parent. Run renders the covered widget as
 * the end picture, keeps the given earlier picture as the start, and starts a precise timer. On
 * each tick the widget either repaints or finishes once progress reaches 1. Each paint draws the
 * frame for the current progress with DrawTransition. An event filter keeps the overlay the same
 * size as the covered widget, and FollowCoveredSize retakes both pictures after a size change.
 */
#include "TransitionView.h"

#include <QEvent>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// About sixty frames a second.
constexpr int FrameInterval = 16;

} // namespace

TTransitionView::TTransitionView(QWidget *covered)
    : QWidget(covered)
    , FCovered(covered)
{
    setObjectName(QStringLiteral("TransitionView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    FElapsed.start();
    // The default clock counts milliseconds since construction; SetClock replaces it, and Progress
    // reads only through it.
    FClock = [this] { return FElapsed.elapsed(); };
    FTicker.setTimerType(Qt::PreciseTimer);
    FTicker.setInterval(FrameInterval);
    connect(&FTicker, &QTimer::timeout, this, &TTransitionView::Tick);
    // The filter sees the covered widget's resizes.
    covered->installEventFilter(this);
}

QImage TTransitionView::RenderCovered() const
{
    const qreal ratio = FCovered->devicePixelRatioF();
    QImage picture(FCovered->size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    // White shows wherever the widget paints nothing.
    picture.fill(Qt::white);
    FCovered->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground); // without this cover
    return picture;
}

QImage TTransitionView::Capture()
{
    if (!IsRunning())
        return RenderCovered();
    QImage frame;
    // While a transition runs, Capture returns the frame on screen now, so a new Run can start
    // from it without a jump.
    DrawTransition(FEffect, Progress(), FFrom, FTo, frame, FSeed);
    frame.setDevicePixelRatio(FFrom.devicePixelRatio());
    return frame;
}

void TTransitionView::Run(const QImage &from, TTransitionEffect effect, int durationMs)
{
    Stop();
    FTo = RenderCovered();
    if (FTo.isNull() || from.isNull()) // nothing to show, or nothing to change from
        return Finish();
    FFrom = from.convertToFormat(QImage::Format_RGB32);
    FollowCoveredSize();
    FEffect = effect;
    FSeed = QRandomGenerator::global()->generate();
    // A duration of zero or less becomes 1 ms, so Progress never divides by zero and the next tick
    // finishes.
    FDuration = std::max(1, durationMs);
    FStart = FClock();
    setGeometry(FCovered->rect());
    show();
    raise();
    FTicker.start();
}

void TTransitionView::FollowCoveredSize()
{
    if (FTo.size() != FCovered->size() * FCovered->devicePixelRatioF())
        FTo = RenderCovered();
    if (FFrom.size() != FTo.size())
        FFrom = FFrom.scaled(FTo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

double TTransitionView::Progress() const
{
    // Example: started at 1000, now 1250, duration 500 gives 0.5.
    return std::clamp(double(FClock() - FStart) / FDuration, 0.0, 1.0);
}

void TTransitionView::Tick()
{
    if (Progress() >= 1)
        Finish();
    else
        update();
}

void TTransitionView::Stop()
{
    FTicker.stop();
    hide();
    // Frees the pictures; FEffect and FSeed stay as they were.
    FFrom = FTo = FFrame = QImage();
}

void TTransitionView::Finish()
{
    Stop();
    emit Finished();
}

void TTransitionView::paintEvent(QPaintEvent *)
{
    FollowCoveredSize(); // here, once the widget has laid itself out at its new size
    DrawTransition(FEffect, Progress(), FFrom, FTo, FFrame, FSeed);
    QPainter painter(this);
    painter.drawImage(rect(), FFrame);
}

bool TTransitionView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FCovered && event->type() == QEvent::Resize) {
        setGeometry(FCovered->rect());
        // An empty widget leaves nothing to draw, so the transition ends with Finished.
        if (IsRunning() && FCovered->size().isEmpty())
            Finish();
    }
    return QWidget::eventFilter(watched, event);
}
