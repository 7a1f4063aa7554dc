// The main window's side of the adjust frame: it adjusts the picture of the image view frame,
// takes each picture the view loads as its new base, is asked before the picture is left or the
// window closes, and its commands stand on the adjust toolbar and the File menu.

#include "MainForm.h"

#include "AdjustIcons.h"
#include "AdjustImageFrame.h"
#include "Application.h"
#include "DataModule.h"
#include "ImageViewFrame.h"
#include "RatingStore.h"

#include <QAction>

namespace {

// The adjust toolbar's page items, Home first, take the icons of the pages they open.
constexpr TAdjustIcon PageIcons[] = {TAdjustIcon::Home,   TAdjustIcon::Brightness, TAdjustIcon::Color,
                                     TAdjustIcon::Crop,   TAdjustIcon::Rotate,     TAdjustIcon::Resize};

} // namespace

void TMainForm::ConnectAdjustFrame()
{
    frAdjust->BindView(frImage->ImageView());
    frAdjust->SetTabsVisible(false);
    connect(frAdjust, &TAdjustImageFrame::OnChange, this,
            [this] { Actions.miSave->setEnabled(frAdjust->miSave()->isEnabled()); });
    frAdjust->SetFitMode(true);
    connect(frImage, &TImageViewFrame::OnFitModeChange, this, [this] { frAdjust->SetFitMode(frImage->FitMode()); });
    connect(frImage->Items().miImageFit, &QAction::triggered, this, [this] { frAdjust->SetFitMode(true); });
    connect(frImage->Items().miRotate90, &QAction::triggered, this, [this] { frAdjust->SetRotation(90); });
    connect(frImage->Items().miRotate90m, &QAction::triggered, this, [this] { frAdjust->SetRotation(270); });

    for (QAction *save : {Actions.miSave, frAdjust->miSave()})
        connect(save, &QAction::triggered, this, Guarded([this] { frAdjust->miSaveClick(); }));
    for (QAction *saveAs : {Actions.miSaveAs, frAdjust->miSaveAs()})
        connect(saveAs, &QAction::triggered, this, Guarded([this] { frAdjust->miSaveAsClick(); }));
    Actions.miSave->setIcon(AdjustIcon(TAdjustIcon::Save));
    Actions.miSaveAs->setIcon(AdjustIcon(TAdjustIcon::SaveAs));
    for (std::size_t page = 0; page < Actions.AdjustPages.size(); ++page) {
        QAction *item = Actions.AdjustPages[page];
        item->setIcon(AdjustIcon(PageIcons[page]));
        connect(item, &QAction::triggered, this, Guarded([this, item] { miImageAdjustClick(item); }));
    }

    // A picture saved over its file keeps its rating: the record follows the file's new size
    // and time.
    frAdjust->OnPictureFileReplaced = [](const QString &path, const TFileInfo &before) {
        if (DM)
            MovePictureRating(DM->tbImages(), path.toStdString(), before);
    };

    // A failing save ends the step with its message, and the picture stays.
    BrowserHooks.CanLeave = [this] {
        try {
            return frAdjust->CanLeave();
        } catch (...) {
            ShowException();
            return false;
        }
    };
    // The view shows a large picture first from a reduced decode; the adjust frame takes it
    // again once the whole picture is there.
    BrowserHooks.NewPicture = [this] { frAdjust->NewPicture(frImage->Params()); };
    connect(frImage, &TImageViewFrame::PictureLoaded, this, [this] { frAdjust->NewPicture(frImage->Params()); });
}

void TMainForm::miImageAdjustClick(QAction *item)
{
    frAdjust->lbNavigateLinkClick(QString::number(Tag(item)));
}
