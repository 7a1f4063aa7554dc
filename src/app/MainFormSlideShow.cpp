// The main window's side of the slide show and the full-screen view: both borrow the image view
// frame; the thumbnail strip's selection brings each picture of a show in behind a transition,
// and a double-click on a thumbnail opens the full-screen view.

#include "MainForm.h"

#include "Application.h"
#include "FullScreen.h"
#include "SlideShow.h"
#include "ThumbStrip.h"
#include "ThumbView.h"

void TMainForm::ConnectSlideShow()
{
    FullScreen = new TFullScreen(*frImage, this);
    SlideShow = new TSlideShow(*frImage, *Strip, *FullScreen, this);
    BrowserHooks.BeforePictureChange = [this] { SlideShow->BeforePictureChange(); };
    BrowserHooks.AfterPictureChange = [this] { SlideShow->AfterPictureChange(); };
    connect(Strip->ThumbView(), &TThumbView::ImageDoubleClick, this,
            Guarded([this] { FullScreen->miFullScreenClick(); }));
}

void TMainForm::EndSlideShow()
{
    if (SlideShow->Running())
        SlideShow->CloseSlideShow();
    FullScreen->CloseFullScreen();
}
