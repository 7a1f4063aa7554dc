// The main window's side of the rating frame: the rating commands rate the picture shown, the
// frame's "No rate" the picture selected in its list, and the frame lists the rated pictures of
// the folder the strip lists.

#include "MainForm.h"

#include "Application.h"
#include "DataModule.h"
#include "ImageRatingFrame.h"
#include "ImageViewFrame.h"
#include "RatingStore.h"
#include "Themes.h"
#include "ThumbStrip.h"

#include <QAction>
#include <QFile>
#include <QTabBar>

namespace {

// Rates the picture at the path; without a data module there is no catalogue to rate in.
void RatePicture(TImageRatingFrame &ratedPictures, const QString &path, int rating)
{
    if (DM)
        SetPictureRating(DM->tbImages(), ratedPictures, QFile::encodeName(path).toStdString(), rating);
}

} // namespace

void TMainForm::ConnectRatingFrame()
{
    frRating->BindRatingFrame(*Strip->ThumbView(), Strip->FileList(), DM ? &DM->tbImages() : nullptr);
    frRating->Dock()->setProperty(DockProperty, true);
    BrowserHooks.RebuildRatingList = [this] { frRating->RebuildRatingList(); };

    for (QAction *rate : Actions.miImageRate)
        connect(rate, &QAction::triggered, this, Guarded([this, rate] { miImageRateClick(rate); }));
    connect(Actions.miNoRate, &QAction::triggered, this, Guarded([this] { miImageRateClick(Actions.miNoRate); }));
    connect(frRating->miNoRate(), &QAction::triggered, this, Guarded([this] { frRatingmiNoRateClick(); }));
    for (QAction *transfer : {frRating->miCopy(), frRating->miMove()})
        connect(transfer, &QAction::triggered, this, Guarded([this, transfer] { frRating->miCopyClick(transfer); }));
    connect(frRating->miDelete(), &QAction::triggered, this, Guarded([this] { frRating->miDeleteClick(); }));
    connect(frRating->pgRating(), &QTabBar::currentChanged, this, Guarded([this] { frRating->pgRatingChange(); }));
}

void TMainForm::miImageRateClick(QAction *item)
{
    RatePicture(*frRating, frImage->PicturePath(), Tag(item));
}

void TMainForm::frRatingmiNoRateClick()
{
    RatePicture(*frRating, frRating->SelectedPath(), 0);
}
