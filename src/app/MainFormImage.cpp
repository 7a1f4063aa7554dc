// The main window's side of the image view frame: the thumbnail strip shows its selection there
// and its picture commands stand on the frame's toolbar; the frame's commands that can fail run
// under the application's error reporting; printing.

#include "MainForm.h"

#include "Application.h"
#include "ImageViewFrame.h"
#include "PathFunctions.h"
#include "PictureError.h"
#include "ThumbStrip.h"

#include <QAction>

namespace {

// The frame's toolbar item runs the strip's command and is enabled exactly when that is.
void Follow(QAction *shown, QAction *command)
{
    QObject::connect(shown, &QAction::triggered, command, &QAction::trigger);
    QObject::connect(command, &QAction::enabledChanged, shown, &QAction::setEnabled);
    shown->setEnabled(command->isEnabled());
}

} // namespace

void TMainForm::ConnectImageFrame()
{
    BrowserHooks.LoadPicture = [this](const QString &path) { frImage->LoadPicture(path); };
    // The per-user data folder (the data module's DataFolder, once the data module is there).
    frImage->SetDataFolder(QString::fromStdString(AddPathDelimiter(GetAppDataFolder()) + "Vellane/"));
    const TImageViewItems &items = frImage->Items();
    Follow(items.miFirstPicture, Strip->miFirstPicture);
    Follow(items.miPrevPicture, Strip->miPrevPicture);
    Follow(items.miNextPicture, Strip->miNextPicture);
    Follow(items.miLastPicture, Strip->miLastPicture);
    connect(items.miWallPaper, &QAction::triggered, this, Guarded([this] { frImage->miWallPaperClick(); }));
    connect(Actions.miPrintImage, &QAction::triggered, this, Guarded([this] { miPrintImageClick(); }));
    connect(frImage, &TImageViewFrame::LoadFailed, this,
            Guarded([](const QString &message) { throw EPictureError(message.toStdString()); }));
}

void TMainForm::miPrintImageClick()
{
    frImage->miPrintImageClick();
}
