/*
 * Runs a slide show through the image view frame. The checkable Slide Show action holds whether a
 * show runs, a timer moves the thumbnail strip to its next picture, and a transition view over the
 * image viewport brings each picture in. BeforePictureChange and AfterPictureChange capture the
 * old picture and start the transition. The timer restarts only when a transition ends, so each
 * interval runs between transitions.
 */
#include "SlideShow.h"

#include "Application.h"
#include "DataModule.h"
#include "FullScreen.h"
#include "ImageView.h"
#include "ImageViewFrame.h"
#include "SlideShowDialog.h"
#include "ThumbStrip.h"
#include "ThumbView.h"
#include "TransitionView.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolBar>

#include <utility>

TSlideShow::TSlideShow(TImageViewFrame &frame, TThumbStrip &strip, TFullScreen &fullScreen, QObject *parent)
    : QObject(parent)
    , FFrame(frame)
    , FStrip(strip)
    , FFullScreen(fullScreen)
    , FmiSlideShow(frame.Items().miSlideShow)
    , FTransitions(new TTransitionView(frame.ImageView()->viewport()))
{
    FSlideShowTimer.setObjectName(QStringLiteral("SlideShowTimer"));
    const TImageViewItems &items = frame.Items();
    const auto on = [this](QAction *item, void (TSlideShow::*handler)()) {
        connect(item, &QAction::triggered, this, Guarded([this, handler] { (this->*handler)(); }));
    };
    on(FmiSlideShow, &TSlideShow::miSlideShowClick);
    on(items.miSlideShowNext, &TSlideShow::miSlideShowNextClick);
    on(items.miSlideShowPause, &TSlideShow::miSlideShowPauseClick);
    on(items.miSlideShowClose, &TSlideShow::miSlideShowCloseClick);
    connect(&FSlideShowTimer, &QTimer::timeout, this, Guarded([this] { SlideShowTimerTimer(); }));
    connect(FTransitions, &TTransitionView::Finished, this, &TSlideShow::TransitionFinished);
    // A show runs in the full-screen view only: however that view closes, the show ends.
    connect(&fullScreen, &TFullScreen::FullScreenClosed, this, [this] {
        if (Running())
            CloseSlideShow();
    });
}

void TSlideShow::SetPace(int millisecondsPerSecond, int transitionMs)
{
    FMillisecondsPerSecond = millisecondsPerSecond;
    FTransitionTime = transitionMs;
}

bool TSlideShow::Running() const
{
    return FmiSlideShow->isChecked();
}

void TSlideShow::miSlideShowClick()
{
    // A checkable action flips its own mark before triggered fires, so an unchecked mark here
    // means that a show was running.
    if (!Running()) // the click took the mark off a show that runs
        return CloseSlideShow();
    // No show without pictures, or when the dialog is cancelled or fails.
    auto unmark = qScopeGuard([this] { FmiSlideShow->setChecked(false); });
    if (FStrip.ThumbView()->Count() == 0)
        return;
    int seconds;
    {
        // The dialog sits in its own block so that it is gone before the show starts.
        TSlideShowDialog dialog(FFrame.window());
        if (!RunSlideShowDialog(dialog, DM ? DM->Settings().Get() : nullptr))
            return;
        seconds = dialog.edSlideShow->value();
    }
    unmark.dismiss();
    // Example: 10 seconds at the default 1000 ms per second gives 10000 ms; after SetPace(10, ...)
    // it gives 100 ms.
    FSlideShowTimer.setInterval(seconds * FMillisecondsPerSecond);
    // The frame is dressed first, so that the first picture's transition plays at its size.
    DressFrame(true);
    // The show is already marked running, so the picture change this causes is captured and comes
    // in behind a transition.
    FStrip.miFirstPictureClick();
    // The interval counts from the end of the first picture's transition, if one runs.
    if (!FTransitions->IsRunning())
        FSlideShowTimer.start();
    if (!FFullScreen.FullScreenWindow())
        FFullScreen.EnterFullScreen();
}

void TSlideShow::SlideShowTimerTimer()
{
    const int selected = FStrip.ThumbView()->Selected();
    // With 5 pictures, index 4 ends the show, while index 2 moves on to 3.
    if (selected >= FStrip.ThumbView()->Count() - 1)
        CloseSlideShow();
    else
        FStrip.miNextPictureClick();
}

void TSlideShow::miSlideShowNextClick()
{
    // The timer stops first so that a pending tick cannot advance a second time; it starts again
    // when the next transition ends.
    FSlideShowTimer.stop();
    SlideShowTimerTimer();
}

void TSlideShow::miSlideShowPauseClick()
{
    // The timer is also stopped while a transition plays, so at that moment this request advances
    // rather than pauses.
    if (FSlideShowTimer.isActive())
        FSlideShowTimer.stop();
    else
        miSlideShowNextClick();
}

void TSlideShow::CloseSlideShow()
{
    FSlideShowTimer.stop();
    // The mark is cleared before the full-screen view closes, so the FullScreenClosed handler
    // finds no show running and does not call back in.
    FmiSlideShow->setChecked(false);
    FTransitions->Stop();
    DressFrame(false);
    FFullScreen.CloseFullScreen();
}

void TSlideShow::DressFrame(bool forShow)
{
    FFrame.Toolbar()->setEnabled(!forShow);
    FFrame.Toolbar()->setVisible(!forShow);
    FFrame.ImageView()->SetPopupMenu(forShow ? FFrame.pmSlideShow() : FFrame.pm());
    FFrame.ImageView()->SetAutoFit(forShow);
    for (QAction *item : FFrame.pmSlideShow()->actions())
        item->setEnabled(forShow);
}

void TSlideShow::BeforePictureChange()
{
    FChangingInShow = Running();
    FSlideShowTimer.stop();
    if (FChangingInShow)
        FShownBefore = FTransitions->Capture();
}

void TSlideShow::AfterPictureChange()
{
    if (!FChangingInShow)
        return;
    FChangingInShow = false;
    // std::exchange passes the captured image on and leaves FShownBefore empty, so no old picture
    // is kept between changes.
    FTransitions->Run(std::exchange(FShownBefore, QImage()), RandomTransitionEffect(), FTransitionTime);
}

void TSlideShow::TransitionFinished()
{
    // A transition that ends after the show has closed does not restart the timer.
    if (Running())
        FSlideShowTimer.start();
}
