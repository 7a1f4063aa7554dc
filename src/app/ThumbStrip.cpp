/*
 * Lists the pictures of a folder in the thumbnail view, keeps a file list in step with it, and
 * turns selections in the view into picture loads through the hooks. ListFolder clears the view,
 * hands the folder being left to AddBackEntry, registers the entries through AddPictures, selects
 * position 0 and refreshes the four navigation actions. The view's ImageSelect signal reaches
 * ThumbViewImageSelect, which may refuse the change through CanLeave and put the highlight back.
 * The four actions only move the view's selection and load nothing themselves. Resize events of
 * the view, seen by the event filter, set how many grid columns it uses.
 */
#include "ThumbStrip.h"

#include "Application.h"
#include "FolderFiles.h"
#include "TextFunctions.h"
#include "ThumbView.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QScopeGuard>

namespace {

// Above this height the strip wraps its thumbnails into rows.
constexpr int SingleRowHeight = 260;

// Each action starts disabled and is owned by owner; UpdatePictureButtons enables it later from
// the selection and the count.
QAction *PictureCommand(QObject *owner, const char *name, const QString &caption)
{
    auto *item = new QAction(caption, owner);
    item->setObjectName(QLatin1String(name));
    item->setEnabled(false);
    return item;
}

} // namespace

TThumbStrip::TThumbStrip(TThumbnailCache &cache, const TBrowserHooks &hooks, TPictureTest isPicture, QWidget *viewParent)
    : QObject(viewParent)
    , miFirstPicture(PictureCommand(this, "miFirstPicture", tr("First Picture")))
    , miPrevPicture(PictureCommand(this, "miPrevPicture", tr("Previous Picture")))
    , miNextPicture(PictureCommand(this, "miNextPicture", tr("Next Picture")))
    , miLastPicture(PictureCommand(this, "miLastPicture", tr("Last Picture")))
    , FHooks(hooks)
    , FIsPicture(std::move(isPicture))
    , FThumbView(new TThumbView(cache, viewParent))
{
    FThumbView->setObjectName(QStringLiteral("ThumbView"));
    FThumbView->installEventFilter(this);
    connect(FThumbView, &TThumbView::ImageSelect, this, Guarded([this](int idx) { ThumbViewImageSelect(idx); }));
    connect(miFirstPicture, &QAction::triggered, this, Guarded([this] { miFirstPictureClick(); }));
    connect(miPrevPicture, &QAction::triggered, this, Guarded([this] { miPrevPictureClick(); }));
    connect(miNextPicture, &QAction::triggered, this, Guarded([this] { miNextPictureClick(); }));
    connect(miLastPicture, &QAction::triggered, this, Guarded([this] { miLastPictureClick(); }));
}

void TThumbStrip::ListFolder(const QString &folder)
{
    FThumbView->Clear();
    // Listing the same folder again leaves the back history alone. On the first call the folder
    // passed is FCurrentFolder's initial value.
    if (folder != FCurrentFolder)
        AddBackEntry(FCurrentFolder);
    FCurrentFolder = folder;
    // Cleared before AddPictures, so the list holds only this folder's files.
    FFileList.Clear();
    AddPictures();
    FThumbView->Select(0);
    UpdatePictureButtons(); // also when the strip is empty and nothing was selected
    FHooks.RebuildRatingList();
}

// One pass over the folder registers paths and captions, with the view's repainting suspended;
// no picture is read here.
void TThumbStrip::AddPictures()
{
    FThumbView->setUpdatesEnabled(false);
    // Repainting comes back on however the scope is left, including when ForEachFile or the
    // callback throws.
    const auto resume = qScopeGuard([this] { FThumbView->setUpdatesEnabled(true); });
    const auto isPicture = [this](std::string_view name) {
        return FIsPicture(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    };
    ForEachFile(QFile::encodeName(FCurrentFolder).toStdString(), isPicture, [this](const TSearchRec &entry) {
        const QString name = QFile::decodeName(entry.Name.c_str());
        // The path is the folder followed by the name, so the folder must end in a delimiter. The
        // second argument is the count taken before appending: the first entry gets "0", the
        // second "1".
        FThumbView->AppendEntry(FCurrentFolder + name, QString::number(FThumbView->Count()), name);
        // View entries and file list entries are appended in the same callback, so a position in
        // the view is the same position in the file list.
        FFileList.AddFile(entry);
    });
}

void TThumbStrip::SelectPictureByPath(const QString &path)
{
    // Only the first match is selected; when nothing matches, the selection stays as it was.
    const std::string wanted = path.toStdString();
    for (int position = 0; position < FThumbView->Count(); ++position)
        if (SameTextAscii(FThumbView->Path(position).toStdString(), wanted)) {
            FThumbView->Select(position);
            return;
        }
}

void TThumbStrip::ThumbViewImageSelect(int idx)
{
    // A change is refused only when a picture has been shown, the index differs from it, and
    // CanLeave says no. Choosing the shown picture again reloads it without asking.
    if (FCurrentIndex >= 0 && idx != FCurrentIndex && !FHooks.CanLeave()) {
        FThumbView->SetHighlight(FCurrentIndex);
    } else {
        FHooks.BeforePictureChange();
        FCurrentIndex = idx;
        // FCurrentIndex is already the new index when the load starts. When the load throws,
        // NewPicture and UpdatePictureButtons are skipped.
        try {
            FHooks.LoadPicture(FThumbView->Path(idx));
        } catch (...) {
            FHooks.AfterPictureChange(); // a picture that fails does not stop the show
            throw;
        }
        FHooks.AfterPictureChange();
        FHooks.NewPicture();
    }
    // Runs after both branches, so the buttons follow the selection whether or not the change was
    // accepted.
    UpdatePictureButtons();
}

void TThumbStrip::UpdatePictureButtons()
{
    const int selected = FThumbView->Selected();
    const int count = FThumbView->Count();
    // With 5 pictures and position 0 selected, First and Previous are disabled and Next and Last
    // are enabled. At position 4, Next and Last are disabled.
    miFirstPicture->setEnabled(count >= 1 && selected >= 1);
    miPrevPicture->setEnabled(count >= 1 && selected >= 1);
    miLastPicture->setEnabled(selected < count - 1);
    miNextPicture->setEnabled(selected < count - 1);
}

void TThumbStrip::miFirstPictureClick()
{
    FThumbView->Select(0);
}

void TThumbStrip::miPrevPictureClick()
{
    // The action is disabled at position 0, so triggering it never asks for position -1.
    FThumbView->Select(FThumbView->Selected() - 1);
}

void TThumbStrip::miNextPictureClick()
{
    // The action is disabled at the last position, so triggering it never asks for a position past
    // the end.
    FThumbView->Select(FThumbView->Selected() + 1);
}

void TThumbStrip::miLastPictureClick()
{
    FThumbView->Select(FThumbView->Count() - 1);
}

// Rows of as many columns as fit when the strip is high enough, else one row; the width a
// vertical scroll bar takes is left free.
void TThumbStrip::pnThumbResize()
{
    // A height of 300 takes ColumnsThatFit; a height of 260 or less passes 0.
    FThumbView->SetGridColumns(FThumbView->height() > SingleRowHeight ? FThumbView->ColumnsThatFit() : 0);
}

bool TThumbStrip::eventFilter(QObject *watched, QEvent *event)
{
    // Only resize events of the view are looked at; the strip never filters any other object.
    if (watched == FThumbView && event->type() == QEvent::Resize)
        pnThumbResize();
    // The base filter lets the event through, so the view still handles its own resize.
    return QObject::eventFilter(watched, event);
}
