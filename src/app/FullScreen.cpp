/*
 * Moves the image view frame out of the main window into a frameless full-screen window and back.
 * EnterFullScreen reparents the frame and then blocks in a nested event loop that polls the
 * window's close code. When the code turns nonzero, a scope guard returns the frame to the main
 * window, restores the action, destroys the window and emits FullScreenClosed. The Full Screen
 * action toggles: it either enters or asks the open window to close.
 */
#include "FullScreen.h"

#include "Application.h"
#include "ImageView.h"
#include "ImageViewFrame.h"

#include <QAction>
#include <QEventLoop>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Plain literals are passed to tr where they are used.
const char *const FullScreenCaption = "Full Screen";
const char *const CloseCaption = "&Close";

} // namespace

TFullScreenForm::TFullScreenForm()
{
    setObjectName(QStringLiteral("FullScreenForm"));
    setWindowTitle(tr("Full Screen Preview"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setBackgroundRole(QPalette::Base); // white in every colour scheme
    // Closing the main window ends the program even while this window is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TFullScreenForm::ShowOverScreen(QScreen *screen)
{
    setGeometry(screen->geometry());
    showFullScreen();
    activateWindow();
}

TFullScreen::TFullScreen(TImageViewFrame &frame, QObject *parent)
    : QObject(parent)
    , FFrame(frame)
{
    QAction *fullScreen = frame.Items().miFullScreen;
    fullScreen->setCheckable(true);
    connect(fullScreen, &QAction::triggered, this,
            Guarded([this] { FFullScreenWindow ? CloseFullScreen() : miFullScreenClick(); }));
    connect(frame.Items().miEsc, &QAction::triggered, this, Guarded([this] { miEscClick(); }));
}

TFullScreen::~TFullScreen() = default;

void TFullScreen::EnterFullScreen()
{
    // A second entry is ignored; the first one's nested loop is still on the stack.
    if (FFullScreenWindow)
        return;
    QAction *fullScreen = FFrame.Items().miFullScreen;
    fullScreen->setChecked(true);
    FFullScreenWindow = std::make_unique<TFullScreenForm>();
    // The frame's current parent, whose layout takes it back on leaving.
    QWidget *home = FFrame.parentWidget();
    // Also when something fails on the way: the frame belongs to the main window.
    const auto leave = qScopeGuard([this, home] { LeaveFullScreen(home); });

    home->layout()->removeWidget(&FFrame);
    FFullScreenWindow->layout()->addWidget(&FFrame);
    FFrame.show();
    fullScreen->setText(tr(CloseCaption));
    FFrame.SetExtendedToolbar(true);
    FFrame.ImageView()->setFocus();
    FFullScreenWindow->ShowOverScreen(home->screen());
    // Blocks here until a close code is set; returning runs the leave guard.
    WaitForCloseCode();
}

void TFullScreen::WaitForCloseCode()
{
    QEventLoop wait; // also ends when the program ends
    QTimer poll;
    poll.setInterval(PollInterval);
    connect(&poll, &QTimer::timeout, &wait, [this, &wait] {
        if (FFullScreenWindow->CloseCode() != 0)
            wait.quit();
    });
    poll.start();
    wait.exec();
}

void TFullScreen::LeaveFullScreen(QWidget *home)
{
    QAction *fullScreen = FFrame.Items().miFullScreen;
    fullScreen->setChecked(false);
    fullScreen->setText(tr(FullScreenCaption));
    FFrame.SetExtendedToolbar(false);
    FFullScreenWindow->layout()->removeWidget(&FFrame);
    home->layout()->addWidget(&FFrame);
    FFrame.show();
    // The window is destroyed only after the frame has left it, since Qt deletes a widget's
    // children with it.
    FFullScreenWindow.reset();
    home->window()->activateWindow();
    emit FullScreenClosed();
}

void TFullScreen::CloseFullScreen()
{
    // Only sets the code; the poll in WaitForCloseCode sees it and ends the nested loop, and
    // EnterFullScreen then finishes the exit.
    if (FFullScreenWindow)
        FFullScreenWindow->SetCloseCode(CloseRequested);
}
