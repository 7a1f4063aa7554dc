#pragma once

// The full-screen view: the image view frame alone on a borderless white window over the whole
// screen, with the picture commands on its toolbar, until "Close", Esc or any other way of
// closing that window. The main window stays usable behind it.

#include "CommonForm.h"

#include <QObject>

#include <memory>

class QScreen;
class TImageViewFrame;

// The window of the full-screen view; made for one opening and destroyed when it closes.
class TFullScreenForm : public TCommonForm {
    Q_OBJECT
public:
    TFullScreenForm();

    // Shows the window over the whole of the screen, with or without a window manager.
    void ShowOverScreen(QScreen *screen);
    // 0 while the view is open; any other code closes it (the system's close gives mrCancel).
    int CloseCode() const { return result(); }
    void SetCloseCode(int code) { setResult(code); }
};

class TFullScreen : public QObject {
    Q_OBJECT
public:
    // How often the open view looks at the close code.
    static constexpr int PollInterval = 100;
    // The code "Close" and Esc give the window.
    static constexpr int CloseRequested = mrNo;

    // Takes over the frame's "Full Screen" and "Esc" items.
    TFullScreen(TImageViewFrame &frame, QObject *parent);
    ~TFullScreen() override;

    // The open full-screen window, or null.
    TFullScreenForm *FullScreenWindow() const { return FFullScreenWindow.get(); }

    // Moves the frame into a new full-screen window and returns once that window has been given
    // a close code, with the frame back where it was. Everything the user does meanwhile runs
    // from inside this wait. Does nothing while the view is open already.
    void EnterFullScreen();
    void miFullScreenClick() { EnterFullScreen(); }
    // Asks the open view to close; it does within PollInterval.
    void CloseFullScreen();
    void miEscClick() { CloseFullScreen(); }

signals:
    // The view has closed, by whatever means, and the frame is back.
    void FullScreenClosed();

private:
    TImageViewFrame &FFrame;
    std::unique_ptr<TFullScreenForm> FFullScreenWindow;

    void WaitForCloseCode();
    // Puts the frame back where it came from, as it was, and destroys the window.
    void LeaveFullScreen(QWidget *home);
};
