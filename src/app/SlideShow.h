#pragma once

// The slide show: asks for the time each picture stays, then shows the thumbnail strip's pictures
// one after another from the first in the full-screen view, each brought in by a transition drawn
// at random, and ends after the last picture or on request. The Slide Show button's check mark is
// the show's state.

#include "Transitions.h"

#include <QImage>
#include <QObject>
#include <QTimer>

class QAction;
class TFullScreen;
class TImageViewFrame;
class TThumbStrip;
class TTransitionView;

class TSlideShow : public QObject {
    Q_OBJECT
public:
    static constexpr int TransitionTime = 800;

    // Takes over the frame's "Slide Show" button and the items of its slide-show menu.
    TSlideShow(TImageViewFrame &frame, TThumbStrip &strip, TFullScreen &fullScreen, QObject *parent);

    // The pace: milliseconds per second of the chosen interval, and a transition's length (tests
    // run the show fast).
    void SetPace(int millisecondsPerSecond, int transitionMs);

    bool Running() const;
    const QTimer &SlideShowTimer() const { return FSlideShowTimer; }
    TTransitionView &Transitions() const { return *FTransitions; }

    // The button has just toggled its own mark: starts a show after the options dialog (and
    // returns when the full-screen view it opened has closed), or ends the show running.
    void miSlideShowClick();
    void SlideShowTimerTimer();
    void miSlideShowNextClick();
    void miSlideShowPauseClick();
    void CloseSlideShow();
    void miSlideShowCloseClick() { CloseSlideShow(); }

    // The strip's selection handling: the timer stops while the picture changes; during a show
    // the picture shown is captured before, and the new one comes in behind a transition after,
    // at whose end the timer starts afresh.
    void BeforePictureChange();
    void AfterPictureChange();

private:
    TImageViewFrame &FFrame;
    TThumbStrip &FStrip;
    TFullScreen &FFullScreen;
    QAction *FmiSlideShow;
    QTimer FSlideShowTimer;
    TTransitionView *FTransitions;
    int FMillisecondsPerSecond = 1000;
    int FTransitionTime = TransitionTime;
    bool FChangingInShow = false;
    QImage FShownBefore;

    // The frame as a show wants it (toolbar away, the show's menu and keys, fitted pictures), or back.
    void DressFrame(bool forShow);
    void TransitionFinished();
};
