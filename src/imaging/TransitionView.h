#pragma once

// Plays a transition over a widget: a cover that follows the widget's size and shows the frames
// of the change from a picture of what the widget showed before to what it shows now. Mouse
// events pass through it to the widget.

#include "Transitions.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

class TTransitionView : public QWidget {
    Q_OBJECT
public:
    // Milliseconds from any fixed start.
    using TClock = std::function<qint64()>;

    // Made a child of covered, hidden until a transition runs.
    explicit TTransitionView(QWidget *covered);

    // What the covered widget shows now, at its size: the frame of the transition while one runs.
    QImage Capture();
    // Covers the widget with the change from `from` (a Capture taken before the widget changed)
    // to what the widget shows now, over the duration; then uncovers it and emits Finished. A
    // transition already running ends first, without Finished. When the widget's size changes
    // meanwhile (or `from` has another size), the transition goes on at the new size: what the
    // widget shows is taken again and `from` is scaled to it.
    void Run(const QImage &from, TTransitionEffect effect, int durationMs);
    bool IsRunning() const { return FTicker.isActive(); }
    // Ends a running transition without Finished.
    void Stop();
    // Replaces the clock that measures the progress (tests).
    void SetClock(TClock clock) { FClock = std::move(clock); }

signals:
    void Finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FCovered;
    QElapsedTimer FElapsed;
    TClock FClock;
    QTimer FTicker;
    QImage FFrom;
    QImage FTo;
    QImage FFrame;
    TTransitionEffect FEffect = TTransitionEffect::iettNone;
    std::uint32_t FSeed = 0;
    qint64 FStart = 0;
    int FDuration = 1;

    QImage RenderCovered() const;
    // Takes what the widget shows again when its size has changed.
    void FollowCoveredSize();
    double Progress() const;
    void Tick();
    void Finish();
};
