// The main window's side of the image view frame: the thumbnail strip shows its selection there
// and its picture commands stand on the frame's toolbar; the frame's commands that can fail run
// under the application's error reporting; printing.

#include "MainForm.h"

#include "Application.h"
#include "DataModule.h"
#include "ImageViewFrame.h"
#include "PictureError.h"
#include "ThumbStrip.h"

#include <QAction>
#include <QFile>
#include <QWidget>

namespace {

// The frame's toolbar item runs the strip's command and is enabled exactly when that is. The
// item's key works through the command while the picture pane has the focus: the item itself
// carries it only while it is shown (full screen).
void Follow(QAction *shown, QAction *command, QWidget *picturePane)
{
    QObject::connect(shown, &QAction::triggered, command, &QAction::trigger);
    QObject::connect(command, &QAction::enabledChanged, shown, &QAction::setEnabled);
    shown->setEnabled(command->isEnabled());
    command->setShortcut(shown->shortcut());
    command->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    picturePane->addAction(command);
}

} // namespace

void TMainForm::ConnectImageFrame()
{
    BrowserHooks.LoadPicture = [this](const QString &path) { frImage->LoadPicture(path); };
    // The wallpaper bitmap goes to the per-user data folder.
    if (DM)
        frImage->SetDataFolder(QFile::decodeName(DM->DataFolder().c_str()));
    const TImageViewItems &items = frImage->Items();
    Follow(items.miFirstPicture, Strip->miFirstPicture, pnImage);
    Follow(items.miPrevPicture, Strip->miPrevPicture, pnImage);
    Follow(items.miNextPicture, Strip->miNextPicture, pnImage);
    Follow(items.miLastPicture, Strip->miLastPicture, pnImage);
    connect(items.miWallPaper, &QAction::triggered, this, Guarded([this] { frImage->miWallPaperClick(); }));
    connect(Actions.miPrintImage, &QAction::triggered, this, Guarded([this] { miPrintImageClick(); }));
    connect(frImage, &TImageViewFrame::LoadFailed, this,
            Guarded([](const QString &message) { throw EPictureError(message.toStdString()); }));
}

void TMainForm::miPrintImageClick()
{
    frImage->miPrintImageClick();
}
