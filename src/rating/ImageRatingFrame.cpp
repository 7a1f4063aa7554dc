/*
 * Builds the rating frame's widgets and keeps its thumbnail list in step with the catalogue.
 * RebuildRatingList fills the list from the bound thumbnail strip, file list and catalogue table,
 * keeping the pictures whose stored rating matches the active tab. AddRatedPicture and
 * RemoveRatedPicture are the store's callbacks that change the list one picture at a time. Until
 * BindRatingFrame runs, a rebuild only empties the list. The toolbar and the pop-up menu share the
 * same actions.
 */
#include "ImageRatingFrame.h"

#include "BrowseFolderDialog.h"
#include "FileOperationDialogs.h"
#include "MessageDialog.h"
#include "PathFunctions.h"
#include "TextFunctions.h"
#include "ThumbView.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int TabCount = 5;

// The icon comes from the resource ":/rating/<icon>.svg". The hint serves as both tooltip and
// status tip, and the owner becomes the action's parent.
QAction *Command(QObject *owner, const char *name, const QString &caption, const QString &hint, const char *icon)
{
    auto *item = new QAction(QIcon(QStringLiteral(":/rating/%1.svg").arg(QLatin1String(icon))), caption, owner);
    item->setObjectName(QLatin1String(name));
    item->setToolTip(hint);
    item->setStatusTip(hint);
    return item;
}

// A flat tab strip without pages: the active tab white on cream ones.
QTabBar *RatingTabs()
{
    auto *tabs = new QTabBar;
    tabs->setObjectName(QStringLiteral("pgRating"));
    tabs->setShape(QTabBar::TriangularNorth);
    tabs->setDrawBase(false);
    tabs->setExpanding(false);
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { background: rgb(255, 251, 240); border: 1px solid #a8a290;"
                                       " border-bottom: none; padding: 2px 12px; }"
                                       "QTabBar::tab:selected { background: white; }"));
    // Tabs are added from "5" down to "1", so tab index i stands for rating 5 - i, and index 4 is
    // "1".
    for (int rating = TabCount; rating >= 1; --rating)
        tabs->addTab(QString::number(rating));
    tabs->setCurrentIndex(TabCount - 1); // "1"
    return tabs;
}

QString FileNamePart(const QString &path)
{
    // The path is taken through its local 8-bit encoding so that ExtractFileName works on bytes,
    // and the name part is decoded back.
    return QFile::decodeName(ExtractFileName(QFile::encodeName(path).toStdString()).c_str());
}

} // namespace

TImageRatingFrame::TImageRatingFrame(TThumbnailCache &cache, QWidget *parent)
    : QWidget(parent)
    , FNoRate(Command(this, "miNoRate", tr("No rate"), tr("Delete photo from rating"), "norate"))
    , FCopy(Command(this, "miCopy", tr("Copy to"), tr("Copy rated photos to..."), "copy"))
    , FMove(Command(this, "miMove", tr("Move to"), tr("Move rated photos to..."), "move"))
    , FDelete(Command(this, "miDelete", tr("Delete"), tr("Delete photo from disk"), "delete"))
    , FDock(new QWidget)
    , FToolbar(new QToolBar(FDock))
    , FTabs(RatingTabs())
    , FView(new TThumbView(cache))
    , FMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("frRating"));
    FDock->setObjectName(QStringLiteral("TBXDock1"));
    FToolbar->setObjectName(QStringLiteral("Toolbar"));
    FToolbar->setMovable(false);
    FToolbar->setFloatable(false);
    FToolbar->setIconSize({24, 24});
    FToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    FToolbar->addAction(FNoRate);
    FToolbar->addSeparator();
    FToolbar->addActions({FCopy, FMove, FDelete});
    auto *dockLayout = new QHBoxLayout(FDock);
    dockLayout->setContentsMargins(0, 0, 0, 0);
    dockLayout->addWidget(FToolbar);

    FView->setObjectName(QStringLiteral("View"));
    FView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The frame sees the view's resize events so it can reset the column count.
    FView->installEventFilter(this);
    FMenu->setObjectName(QStringLiteral("pm"));
    // The requested point is mapped from the view's viewport to screen coordinates, where the menu
    // pops up.
    connect(FView, &QWidget::customContextMenuRequested, FMenu,
            [this](const QPoint &point) { FMenu->popup(FView->viewport()->mapToGlobal(point)); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FDock);
    column->addWidget(FTabs);
    column->addWidget(FView, 1);
}

void TImageRatingFrame::BindRatingFrame(const TThumbView &thumbView, const TFileList &fileList, TEasyTable *images)
{
    FThumbView = &thumbView;
    FFileList = &fileList;
    FImages = images;
    // The menu takes every toolbar action, separator included. A second call would add them all
    // again.
    FMenu->addActions(FToolbar->actions());
}

int TImageRatingFrame::SelectedRating() const
{
    // Index 0 gives 5 and index 4 gives 1. With no tab active, currentIndex is -1 and the result
    // is 6, which no picture carries.
    return TabCount - FTabs->currentIndex();
}

void TImageRatingFrame::RebuildRatingList()
{
    const int rating = SelectedRating();
    // The list is cleared before the binding check, so an unbound frame shows an empty list. The
    // guard turns updates back on at every return.
    FView->Clear();
    FView->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([this] { FView->setUpdatesEnabled(true); });
    if (!FThumbView || !FImages)
        return;
    // One reader serves all the lookups, inside a single read transaction.
    TRatingReader ratings(*FImages);
    for (int position = 0; position < FThumbView->Count(); ++position) {
        const QString &path = FThumbView->Path(position);
        const std::string file = QFile::encodeName(path).toStdString();
        // Pictures are matched in the file list by bare file name. One missing there is left out
        // of the list.
        const TFileInfo *info = FFileList->FindFile(ExtractFileName(file));
        if (info && ratings.Find(PictureKey(file, *info)) == rating)
            AppendPicture(path);
    }
}

void TImageRatingFrame::AddRatedPicture(const std::string &path, int rating)
{
    if (rating != SelectedRating()) {
        // The tab's change handler runs here rather than from the signal, so that an error of
        // the rebuild reaches the command that rated.
        const QSignalBlocker quiet(FTabs);
        // Rating r selects tab index 5 - r: rating 2 gives index 3.
        FTabs->setCurrentIndex(TabCount - rating);
        pgRatingChange();
    }
    const QString picture = QFile::decodeName(path.c_str());
    // The rebuild may already list the picture, so it is appended only when missing.
    if (IndexOfListedPicture(picture) < 0)
        AppendPicture(picture);
}

void TImageRatingFrame::RemoveRatedPicture(const std::string &path)
{
    FView->RemoveEntry(IndexOfListedPicture(QFile::decodeName(path.c_str())));
}

int TImageRatingFrame::IndexOfListedPicture(const QString &path) const
{
    const std::string wanted = QFile::encodeName(path).toStdString();
    // Paths are compared as encoded bytes, with A to Z matched regardless of case.
    for (int position = 0; position < FView->Count(); ++position)
        if (SameTextAscii(QFile::encodeName(FView->Path(position)).toStdString(), wanted))
            return position;
    return -1;
}

QString TImageRatingFrame::SelectedPath() const
{
    const int selected = FView->Selected();
    return selected >= 0 ? FView->Path(selected) : QString();
}

void TImageRatingFrame::AppendPicture(const QString &path)
{
    // The caption is the count before appending, so the third picture added gets "2".
    FView->AppendEntry(path, QString::number(FView->Count()), FileNamePart(path));
}

void TImageRatingFrame::RunFileOperation(TFileOperationKind kind, const QString &folder)
{
    QStringList files;
    for (int position = 0; position < FView->Count(); ++position)
        files << FView->Path(position);
    // Every listed picture is handed over, not only the selected one.
    const TFileOperationResult result = ShellFileOperation(kind, files, folder, window());
    if (result.Completed && !result.AnyAborted)
        ShowMessageDialog(tr("Operation succesfully completed"), TMessageKind::Custom, mbOK);
}

void TImageRatingFrame::pgRatingChange()
{
    RebuildRatingList();
}

void TImageRatingFrame::miCopyClick(const QAction *sender)
{
    QString folder = QDir::currentPath();
    // Any sender other than FCopy is treated as "Move to".
    const bool copying = sender == FCopy;
    if (BrowseForFolder(copying ? tr("Copy") : tr("Move"), folder))
        RunFileOperation(copying ? TFileOperationKind::Copy : TFileOperationKind::Move, folder);
}

void TImageRatingFrame::miDeleteClick()
{
    // With nothing listed, no file operation is started.
    if (FView->Count() > 0)
        RunFileOperation(TFileOperationKind::Delete, QString());
}

// The list shows as many columns as fit its width.
bool TImageRatingFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FView && event->type() == QEvent::Resize)
        FView->SetGridColumns(FView->ColumnsThatFit());
    // The event is passed on, so the view still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
