/*
 * Frame around the image view: a toolbar, a pop-up menu with the same actions, a zoom-size menu
 * and a slide show menu. The actions are built from ToolbarItems into the fields of FItems through
 * member pointers. Each action keeps its tag in its data, and SetExtendedToolbar uses that tag to
 * show or hide it. For Jpeg, JPEG 2000 and camera raw files, a reduced preview is shown at once
 * and the full decode runs on QtConcurrent. FinishLoading, reached from the watcher's finished
 * signal or from WaitForPicture, then installs the full picture and emits PictureLoaded or
 * LoadFailed. In fit mode, a load or a resize refits the picture.
 */
#include "ImageViewFrame.h"

#include "ImageView.h"
#include "PrintDialog.h"
#include "Wallpaper.h"
#include "WallpaperBitmap.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// Where a toolbar item shows (its tag).
constexpr int ShownAlways = 0;
// Shown only while the toolbar is extended.
constexpr int ShownExtended = 1;
// Never on the toolbar or in the pop-up menu; the item exists only for its shortcut.
constexpr int ShownNever = 2;

// One toolbar item. The member pointer lets CreateItems store the new action in its FItems field.
// With showsCaption, the toolbar button shows its text beside the icon.
struct TItemSpec {
    QAction *TImageViewItems::*item; // null for a separator
    const char *name;
    const char *caption;
    const char *hint;
    const char *shortcut;
    int tag;
    const char *icon;
    bool showsCaption;
};

// The toolbar, in order.
const TItemSpec ToolbarItems[] = {
    {&TImageViewItems::miFullScreen, "miFullScreen", "Full Screen", "Show image full screen", "", ShownAlways,
     "fullscreen", true},
    {&TImageViewItems::miImageFit, "miImageFit", "Fit", "Fit image into window", "", ShownAlways, "fit", false},
    {&TImageViewItems::miImageSize, "miImageSize", "Fit", "Zoom image", "", ShownAlways, "zoom", true},
    {nullptr, "", "", "", "", ShownExtended, "", false},
    {&TImageViewItems::miFirstPicture, "miFirstPicture", "First Picture", "Go to the first picture", "Home",
     ShownExtended, "first", false},
    {&TImageViewItems::miPrevPicture, "miPrevPicture", "Previous Picture", "Go to the previous picture", "Left",
     ShownExtended, "previous", false},
    {&TImageViewItems::miNextPicture, "miNextPicture", "Next Picture", "Go to the next picture", "Right",
     ShownExtended, "next", false},
    {&TImageViewItems::miLastPicture, "miLastPicture", "Last Picture", "Go to the last picture", "End",
     ShownExtended, "last", false},
    {nullptr, "", "", "", "", ShownAlways, "", false},
    {&TImageViewItems::miRotate90, "miRotate90", "+90", "Rotate left", "", ShownAlways, "rotateleft", false},
    {&TImageViewItems::miRotate90m, "miRotate90m", "-90", "Rotate right", "", ShownAlways, "rotateright", false},
    {nullptr, "", "", "", "", ShownAlways, "", false},
    {&TImageViewItems::miSlideShow, "miSlideShow", "Slide Show", "Start Slide Show", "", ShownAlways, "slideshow",
     true},
    {&TImageViewItems::miWallPaper, "miWallPaper", "Set Wallpaper", "Set image as Wallpaper", "", ShownAlways,
     "wallpaper", true},
    {nullptr, "", "", "", "", ShownExtended, "", false},
    {&TImageViewItems::miHideToolbar, "miHideToolbar", "Hide toolbar", "Hide toolbar", "", ShownExtended,
     "hidetoolbar", true},
    {&TImageViewItems::miEsc, "miEsc", "Esc", "", "Esc", ShownNever, "", false},
};

struct TSizeEntry {
    const char *name;
    const char *caption;
    int zoom; // 0 fits
};

// Each entry's zoom becomes its action's data, which miImageSizeClick reads back.
const TSizeEntry SizeEntries[] = {
    {"miImageSizeFit", "Fit", 0},      {"miImageSize25", "25%", 25},   {"miImageSize33", "33%", 33},
    {"miImageSize50", "50%", 50},      {"miImageSize100", "100%", 100}, {"miImageSize200", "200%", 200},
    {"miImageSize300", "300%", 300},   {"miImageSize400", "400%", 400}, {"miImageSize600", "600%", 600},
    {"miImageSize1600", "1600%", 1600},
};
// An index into SizeEntries and into miImageSizes, which CreateItems fills in the same order.
constexpr int DefaultSizeEntry = 4; // "100%"

// An action with no data gives 0, which counts as ShownAlways.
int Tag(const QAction *item)
{
    return item->data().toInt();
}

// An empty shortcut string leaves the action without a key. Otherwise the text is parsed, so
// "Home" becomes the Home key.
QAction *Item(QObject *owner, const char *name, const char *caption, const char *shortcut, int tag)
{
    auto *item = new QAction(QString::fromUtf8(caption), owner);
    item->setObjectName(QLatin1String(name));
    item->setData(tag);
    if (*shortcut)
        item->setShortcut(QKeySequence(QLatin1String(shortcut)));
    return item;
}

// Formats whose reduced decode is much cheaper than the full one.
bool DecodesReduced(const QString &path)
{
    // An unknown extension counts as not reduced, so such a file is loaded in one synchronous
    // pass.
    const TPictureFormat *format = FindPictureFormat(PictureFileExtension(path));
    if (!format)
        return false;
    switch (format->format) {
    case TPictureFileFormat::Jpeg:
    case TPictureFileFormat::Jp2:
    case TPictureFileFormat::J2k:
    case TPictureFileFormat::CameraRaw:
        return true;
    default:
        return false;
    }
}

// The upright size of the picture a reduced decode stands for: the stored size, turned when the
// reduced picture is turned against it.
QSize UprightSize(const TPictureHeader &header, const QImage &reduced)
{
    // For example, a stored size of 4000 x 3000 with a reduced picture of 750 x 1000 counts as
    // turned and gives 3000 x 4000.
    const bool turned = (header.width > header.height) != (reduced.width() > reduced.height());
    return turned ? QSize(header.height, header.width) : QSize(header.width, header.height);
}

} // namespace

QString ZoomCaption(double zoom)
{
    // Rounds to a whole percent, so 33.3 becomes "33%".
    return QString::number(std::nearbyint(zoom), 'f', 0) + '%';
}

TImageViewFrame::TImageViewFrame(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frImage"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    FImageView = new TImageView(this);
    FImageView->setObjectName(QStringLiteral("ImageView"));
    // The items must exist before the toolbar, because CreateToolbar reads FItems through the same
    // member pointers.
    CreateItems();
    CreateToolbar();
    CreateSlideShowMenu();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(FDockImages);
    column->addWidget(FImageView, 1);

    FImageView->SetPopupMenu(Fpm);
    FImageView->SetMouseInteraction(TImageView::TMouseInteraction::Zoom);
    FImageView->SetAutoFit(true);
    connect(FImageView, &TImageView::ZoomChanged, this, &TImageViewFrame::ImageViewZoomChanged);
    connect(FItems.miImageFit, &QAction::triggered, this, &TImageViewFrame::miImageFitClick);
    connect(FItems.miHideToolbar, &QAction::triggered, this, &TImageViewFrame::miHideToolbarClick);
    // Each size action captures itself, so miImageSizeClick can read the zoom from its tag.
    for (QAction *entry : FItems.miImageSizes)
        connect(entry, &QAction::triggered, this, [this, entry] { miImageSizeClick(entry); });
    // The watcher reports the end of the background decode to FinishLoading on the GUI thread.
    connect(&FLoading, &QFutureWatcherBase::finished, this, &TImageViewFrame::FinishLoading);

    // The frame starts in fit mode, with only the ShownAlways items visible.
    FFitMode = true;
    SetExtendedToolbar(false);
}

TImageViewFrame::~TImageViewFrame() = default;

void TImageViewFrame::CreateItems()
{
    for (const TItemSpec &entry : ToolbarItems) {
        if (!entry.item)
            continue;
        QAction *item = Item(this, entry.name, entry.caption, entry.shortcut, entry.tag);
        // When the hint is empty, the tooltip falls back to the caption; miEsc, for example, shows
        // "Esc".
        item->setToolTip(QString::fromUtf8(*entry.hint ? entry.hint : entry.caption));
        item->setStatusTip(QString::fromUtf8(entry.hint));
        if (*entry.icon)
            item->setIcon(QIcon(QStringLiteral(":/view/icons/%1.svg").arg(QLatin1String(entry.icon))));
        // Writes the action into the FItems field named by the table entry.
        FItems.*entry.item = item;
    }
    // Slide Show is checkable, so its toolbar button and menu entry show whether a show is
    // running.
    FItems.miSlideShow->setCheckable(true);

    FImageSizeMenu = new QMenu(this);
    FImageSizeMenu->setObjectName(QStringLiteral("miImageSizeMenu"));
    for (std::size_t i = 0; i < std::size(SizeEntries); ++i) {
        const TSizeEntry &entry = SizeEntries[i];
        // The tag is the zoom percentage, with 0 meaning fit.
        FItems.miImageSizes[i] = Item(this, entry.name, entry.caption, "", entry.zoom);
        FImageSizeMenu->addAction(FItems.miImageSizes[i]);
    }
    FImageSizeMenu->setDefaultAction(FItems.miImageSizes[DefaultSizeEntry]);
    // Attaching the menu to miImageSize makes its toolbar button offer the zoom sizes.
    FItems.miImageSize->setMenu(FImageSizeMenu);
}

void TImageViewFrame::CreateToolbar()
{
    FDockImages = new QWidget(this);
    FDockImages->setObjectName(QStringLiteral("DockImages"));
    FToolbar = new QToolBar(QStringLiteral("Toolbar"), FDockImages);
    FToolbar->setObjectName(QStringLiteral("Toolbar"));
    FToolbar->setMovable(false);
    FToolbar->setFloatable(false);
    FToolbar->setIconSize({24, 24});
    FToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto *row = new QVBoxLayout(FDockImages);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FToolbar);

    // The pop-up menu offers the toolbar's own items, so both always show the same state.
    Fpm = new QMenu(this);
    Fpm->setObjectName(QStringLiteral("pm"));
    for (const TItemSpec &entry : ToolbarItems) {
        // The ShownNever items, here only miEsc, are kept out of both the toolbar and the pop-up
        // menu.
        if (entry.tag == ShownNever)
            continue;
        // A separator entry gets a new separator action. Its data is set to the entry's tag, so
        // SetExtendedToolbar hides it together with its group.
        QAction *item = entry.item ? FItems.*entry.item : FToolbar->addSeparator();
        if (entry.item)
            FToolbar->addAction(item);
        else
            item->setData(entry.tag);
        // The same QAction goes into the pop-up menu, so checked, enabled and visible states are
        // shared between the menu and the toolbar.
        Fpm->addAction(item);
        // A separator has no QToolButton, so the cast gives null and no style is set.
        auto *button = qobject_cast<QToolButton *>(FToolbar->widgetForAction(item));
        if (button && entry.showsCaption)
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // With InstantPopup, a click on the size button opens the menu at once instead of triggering
    // miImageSize.
    if (auto *sizes = qobject_cast<QToolButton *>(FToolbar->widgetForAction(FItems.miImageSize)))
        sizes->setPopupMode(QToolButton::InstantPopup);
    // Shortcuts work while the toolbar is hidden, and for the items that are never shown; they
    // rest while the toolbar is disabled (a slide show's own keys take over then).
    FToolbarKeys = new QWidget(this);
    FToolbarKeys->setObjectName(QStringLiteral("ToolbarKeys"));
    // This 0 x 0 child of the frame never shows; it exists only to carry the shortcuts.
    FToolbarKeys->setFixedSize(0, 0);
    FToolbarKeys->addActions(FToolbar->actions());
    FToolbarKeys->addAction(FItems.miEsc);
    // The filter receives the toolbar's EnabledChange events; eventFilter then copies the enabled
    // state to FToolbarKeys.
    FToolbar->installEventFilter(this);
}

void TImageViewFrame::CreateSlideShowMenu()
{
    FpmSlideShow = new QMenu(this);
    FpmSlideShow->setObjectName(QStringLiteral("pmSlideShow"));
    // Right and Esc are also the shortcuts of miNextPicture and miEsc on the toolbar side.
    FItems.miSlideShowNext = Item(this, "miSlideShowNext", "Next", "Right", 0);
    FItems.miSlideShowPause = Item(this, "miSlideShowPause", "Pause", "Space", 0);
    FItems.miSlideShowClose = Item(this, "miSlideShowClose", "Close", "Esc", 0);
    FpmSlideShow->addAction(FItems.miSlideShowNext);
    FpmSlideShow->addAction(FItems.miSlideShowPause);
    FpmSlideShow->addSeparator();
    FpmSlideShow->addAction(FItems.miSlideShowClose);
    // Their keys work through the frame while they are enabled, which is during a slide show.
    for (QAction *item : FpmSlideShow->actions())
        item->setEnabled(false);
    // Adding the slide show actions to the frame lets their shortcuts work without the menu being
    // open.
    addActions(FpmSlideShow->actions());
}

void TImageViewFrame::SetExtendedToolbar(bool on)
{
    FExtendedToolbar = on;
    // For example, with on set to false, the ShownExtended group is hidden: navigation, Hide
    // toolbar and their separators. The ShownAlways items stay visible.
    for (QAction *item : FToolbar->actions())
        item->setVisible(Tag(item) == ShownAlways || (Tag(item) == ShownExtended && on));
}

void TImageViewFrame::SetSizeCaption(const QString &caption)
{
    FItems.miImageSize->setText(caption);
}

void TImageViewFrame::LoadPicture(const QString &path)
{
    FPicturePath = path;
    // The preview box is the viewport's largest size. When the viewport is empty, for example
    // before the first layout, the screen size is used.
    if (DecodesReduced(path)) {
        const QSize view = FImageView->maximumViewportSize();
        const QSize box = view.isEmpty() ? screen()->size() : view;
        TPictureHeader header;
        const QImage reduced = LoadPictureReduced(path, box, &header);
        FImageView->SetPreview(reduced, UprightSize(header, reduced));
        // The params are emptied until FinishLoading brings the full decode's params.
        FParams = TPictureParams();
        StartFullLoad(path);
    } else {
        // Clearing the flag makes FinishLoading drop a background load still running for an
        // earlier file.
        FAwaitingPicture = false;
        TLoadedPicture loaded = ::LoadPicture(path);
        FParams = loaded.params;
        FImageView->SetPicture(loaded.picture);
    }
    // Every new picture returns to fit mode.
    FFitMode = true;
    RefitPicture();
    // For the reduced path, PictureLoaded waits for FinishLoading, so it fires only once the full
    // picture is in.
    if (!FAwaitingPicture)
        emit PictureLoaded();
}

void TImageViewFrame::StartFullLoad(const QString &path)
{
    FAwaitingPicture = true;
    // setFuture replaces the watched future, so an earlier load's finish is no longer reported.
    // path is captured by value for the worker thread.
    FLoading.setFuture(QtConcurrent::run([path]() -> TLoadResult {
        try {
            return {::LoadPicture(path), {}};
        } catch (const std::exception &error) {
            // An exception becomes the error text instead of leaving the worker.
            return {{}, QString::fromUtf8(error.what())};
        }
    }));
}

void TImageViewFrame::WaitForPicture()
{
    // This blocks until the decode ends, then finishes directly. The finished signal, delivered
    // later, then finds FAwaitingPicture cleared and returns.
    FLoading.waitForFinished();
    FinishLoading();
}

void TImageViewFrame::FinishLoading()
{
    // The watcher reports only the picture it was last given; an earlier one is dropped.
    if (!FAwaitingPicture || !FLoading.isFinished())
        return;
    // The flag is cleared before emitting, so a second call for the same load does nothing.
    FAwaitingPicture = false;
    const TLoadResult result = FLoading.result();
    if (!result.error.isEmpty()) {
        emit LoadFailed(result.error);
        return;
    }
    FParams = result.loaded.params;
    FImageView->SetPicture(result.loaded.picture);
    emit PictureLoaded();
}

void TImageViewFrame::RefitPicture()
{
    // Only fit mode refits; a zoom chosen from the size menu stays as it is.
    if (!FFitMode || !FImageView->HasPicture())
        return;
    const QSize client = FImageView->maximumViewportSize();
    const QSize picture = FImageView->PictureSize();
    // For example, with an 800 x 600 viewport, a 1024 x 768 picture is fitted, and a 640 x 480
    // picture is shown at 100% instead of being enlarged.
    if (client.width() < picture.width() || client.height() < picture.height()) {
        SetSizeCaption(QStringLiteral("Fit"));
        FitOnce();
    } else {
        FImageView->SetZoom(100);
        SetSizeCaption(QStringLiteral("100%"));
    }
    FImageView->viewport()->update();
}

void TImageViewFrame::miImageSizeClick(QAction *sender)
{
    // The zoom comes from the action's tag. For example, "200%" gives 200, and "Fit" gives 0,
    // which takes the fit branch.
    const int zoom = Tag(sender);
    if (zoom != 0) {
        FFitMode = false;
        SetSizeCaption(QString::number(zoom) + '%');
        FImageView->SetZoom(zoom);
    } else {
        FFitMode = true;
        SetSizeCaption(QStringLiteral("Fit"));
        miImageFitClick();
    }
    // Emitted for both branches, after the caption and the zoom are set.
    emit OnFitModeChange();
}

void TImageViewFrame::FitOnce()
{
    // Automatic fitting lays the picture out; off again, later changes of the picture keep the zoom.
    FImageView->SetAutoFit(true);
    // Switching automatic fitting on and straight off makes this a one-time fit.
    FImageView->SetAutoFit(false);
}

void TImageViewFrame::miImageFitClick()
{
    FitOnce();
    SetSizeCaption(QStringLiteral("Fit"));
}

void TImageViewFrame::ImageViewZoomChanged(double zoom)
{
    // The caption follows the view's actual zoom, whether a fit or the mouse changed it.
    SetSizeCaption(ZoomCaption(zoom));
}

void TImageViewFrame::miHideToolbarClick()
{
    // isVisibleTo(this) reads the toolbar's own state, so the toggle works even while the frame
    // itself is hidden.
    FDockImages->setVisible(!FDockImages->isVisibleTo(this));
    FItems.miHideToolbar->setText(FDockImages->isVisibleTo(this) ? QStringLiteral("Hide Toolbar")
                                                                 : QStringLiteral("Show Toolbar"));
}

void TImageViewFrame::miWallPaperClick()
{
    // Without a file path there is nothing to make a wallpaper from.
    if (FPicturePath.isEmpty())
        return;
    // FDataFolder is joined without a separator, so it must already end in one.
    const QString target = FDataFolder + QStringLiteral("VellaneWallpaper.bmp");
    // The bitmap is sized in device pixels. For example, 1280 x 720 at ratio 1.5 gives 1920 x
    // 1080.
    WriteWallpaperBitmap(FPicturePath, screen()->size() * screen()->devicePixelRatio(), target);
    SetDesktopWallpaper(target);
}

void TImageViewFrame::miPrintImageClick()
{
    // Waiting first means a reduced preview is never what gets printed.
    WaitForPicture();
    const QImage &picture = FImageView->Picture();
    // An empty picture, which is 0 x 0, or a single pixel is not printed.
    if (picture.width() <= 1 && picture.height() <= 1)
        return;
    TPrintDialog dialog(picture, this);
    dialog.exec();
}

void TImageViewFrame::FrameResize()
{
    RefitPicture();
}

bool TImageViewFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps FToolbarKeys enabled exactly while the toolbar is, so the toolbar's shortcuts stop
    // when it is disabled.
    if (watched == FToolbar && event->type() == QEvent::EnabledChange)
        FToolbarKeys->setEnabled(FToolbar->isEnabled());
    return QWidget::eventFilter(watched, event);
}

void TImageViewFrame::resizeEvent(QResizeEvent *event)
{
    // The base resize runs first, so RefitPicture sees the new viewport size.
    QWidget::resizeEvent(event);
    FrameResize();
}
