/*
 * Builds the adjust frame, with a toolbar of Home, Save and Save as above the tabbed pages, and
 * wires every control to its handler. A change goes through SchedulePreview, which passes its kind
 * to FPreview and restarts a single-shot timer. When the timer fires, UpdatePreview gives FPreview
 * the current Parameters and the view's shown size, puts the result in the bound view, and sets
 * the Save and rollback buttons from the modified kinds. NewPicture and ResetAdjustments bring the
 * controls and the preview back to the picture as loaded. Most view-dependent steps do nothing
 * until BindView has set a view.
 */
#include "AdjustImageFrame.h"

#include "AdjustIcons.h"
#include "AdjustWidgets.h"
#include "GradientGauge.h"
#include "ImageView.h"
#include "PredefinedSizes.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int PreviewDelay = 250; // ms of quiet after the last change

QAction *Command(QObject *owner, const char *name, const QString &caption, TAdjustIcon icon)
{
    // The action is owned by owner; its object name lets it be found by name.
    auto *action = new QAction(AdjustIcon(icon), caption, owner);
    action->setObjectName(QLatin1String(name));
    return action;
}

} // namespace

TAdjustImageFrame::TAdjustImageFrame(QWidget *parent)
    : QWidget(parent)
    , TBXToolbar1(new QToolBar(this))
    , FmiBack(Command(this, "miBack", tr("Home"), TAdjustIcon::Home))
    , FmiSave(Command(this, "miSave", tr("Save"), TAdjustIcon::Save))
    , FmiSaveAs(Command(this, "miSaveAs", tr("Save as..."), TAdjustIcon::SaveAs))
    , FPages(MakeAdjustPages(this))
    , Sliders{{{FPages.Contrast, TAdjustKind::Contrast},
               {FPages.Brightness, TAdjustKind::Brightness},
               {FPages.Hue, TAdjustKind::HSL},
               {FPages.Saturation, TAdjustKind::HSL},
               {FPages.Light, TAdjustKind::HSL}}}
{
    Timer.setObjectName(QStringLiteral("Timer"));
    Timer.setInterval(PreviewDelay);
    // Single-shot, so each pause gives one preview.
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, &TAdjustImageFrame::TimerTimer);

    CreateToolbar();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(TBXToolbar1);
    column->addWidget(FPages.pgAdjust, 1);

    ConnectPages();
    ResetAdjustments();
}

TAdjustImageFrame::~TAdjustImageFrame() = default;

void TAdjustImageFrame::CreateToolbar()
{
    TBXToolbar1->setObjectName(QStringLiteral("TBXToolbar1"));
    TBXToolbar1->setIconSize(AdjustIconSize);
    // Under the icon, the three captions fit the width of the right pane.
    TBXToolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    TBXToolbar1->setMovable(false);
    TBXToolbar1->addAction(FmiBack);
    TBXToolbar1->addSeparator();
    TBXToolbar1->addSeparator();
    TBXToolbar1->addAction(FmiSave);
    TBXToolbar1->addAction(FmiSaveAs);
    // Back stays disabled on the index page, and Save until a preview modifies something; Save and
    // Save as get no handler here.
    FmiBack->setEnabled(false);
    FmiSave->setEnabled(false);
    connect(FmiBack, &QAction::triggered, this, &TAdjustImageFrame::miBackClick);
}

void TAdjustImageFrame::ConnectPages()
{
    for (TLinkLabel *link : FPages.lbImg)
        connect(link, &TLinkLabel::LinkClick, this, &TAdjustImageFrame::lbNavigateLinkClick);
    connect(FPages.pgAdjust, &QTabWidget::currentChanged, this, &TAdjustImageFrame::pgAdjustChange);
    ConnectSliders();
    ConnectCrop();
    ConnectRotate();
    ConnectResize();
}

void TAdjustImageFrame::BindView(TImageView *view)
{
    TargetView = view;
    if (!view)
        return;
    connect(view, &TImageView::SelectionChanged, this, &TAdjustImageFrame::SelectionToCrop);
    // The list is rebuilt on every bind with no row chosen, so cbPredefinedSizeChange ignores it
    // until a row is picked.
    FPages.cbPredefinedSize->clear();
    for (const TPredefinedSize &size : PredefinedSizes)
        FPages.cbPredefinedSize->addItem(PredefinedSizeText(size));
    FPages.cbPredefinedSize->setCurrentIndex(-1);
}

void TAdjustImageFrame::NewPicture(const TPictureParams &loaded)
{
    Loader = loaded;
    // Without a view the size and the picture are empty.
    LoadedSize = TargetView ? TargetView->PictureSize() : QSize();
    FPreview.NewPicture(TargetView ? TargetView->Picture() : QImage());
    ResetAdjustments();
}

void TAdjustImageFrame::SetTabsVisible(bool visible)
{
    FPages.pgAdjust->tabBar()->setVisible(visible);
}

TAdjustParameters TAdjustImageFrame::Parameters() const
{
    TAdjustParameters p;
    p.Brightness = FPages.Brightness.ed->value();
    p.Contrast = FPages.Contrast.ed->value();
    p.Hue = FPages.Hue.ed->value();
    p.Saturation = FPages.Saturation.ed->value();
    p.Light = FPages.Light.ed->value();
    p.CropLeft = FPages.edCropLeft->value();
    p.CropTop = FPages.edCropTop->value();
    p.CropRight = FPages.edCropRight->value();
    p.CropBottom = FPages.edCropBottom->value();
    p.RotateAngle = RotateAngle;
    p.FlipHorizontal = FlipHorizontal;
    p.FlipVertical = FlipVertical;
    p.ResizeWidth = ResizeWidth;
    p.ResizeHeight = ResizeHeight;
    p.LoadedSize = LoadedSize;
    return p;
}

void TAdjustImageFrame::SchedulePreview(TAdjustKind kind)
{
    // Restarting the delay means a run of changes ends in one preview, 250 ms after the last.
    Timer.stop();
    FPreview.Schedule(kind);
    Timer.start();
}

void TAdjustImageFrame::TimerTimer()
{
    Timer.stop();
    UpdatePreview();
}

void TAdjustImageFrame::UpdatePreview()
{
    Timer.stop();
    // The view's size for the picture: a colour pass shrinks its result to it on the way, which
    // spares the view shrinking the whole picture again when it repaints.
    if (!FPreview.Update(Parameters(), TargetView ? TargetView->ShownSize() : QSize()))
        return;
    // A preview that changed nothing leaves the view alone (it may still show a reduced
    // stand-in for the picture being read).
    if (TargetView && TargetView->Picture().cacheKey() != FPreview.Shown().cacheKey()) {
        TargetView->SetPicture(FPreview.Shown(), FPreview.ShownShrunk());
        RefitView();
    }
    // Save is enabled while any kind is modified; each rollback button follows its own kind.
    const TAdjustKinds modified = FPreview.Modified();
    FmiSave->setEnabled(!modified.IsEmpty());
    FPages.bnCropRollBack->setEnabled(modified.Contains(TAdjustKind::Crop));
    FPages.bnResizeRollback->setEnabled(modified.Contains(TAdjustKind::Resize));
    emit OnChange();
    emit Previewed();
}

void TAdjustImageFrame::ResetAdjustments()
{
    FPreview.Reset();
    FmiSave->setEnabled(false);
    for (const TSliderControl &slider : Sliders)
        slider.pair.pb->SetValue(0);
    FlipHorizontal = false;
    FlipVertical = false;
    RotateAngle = 0;
    FPages.edRotateDegree->setValue(0);
    ResetCrop();
    ResetResize();
    emit OnChange();
}

void TAdjustImageFrame::RefitView()
{
    if (!TargetView)
        return;
    if (FFitMode) {
        const QSize client = TargetView->maximumViewportSize();
        // The loaded size, not the shown one, is compared. Example: a 1024 x 500 picture in an 800
        // x 600 viewport is too wide and gets Fit; a picture that fits is shown at 100%.
        if (client.width() < LoadedSize.width() || client.height() < LoadedSize.height())
            TargetView->Fit();
        else
            TargetView->SetZoom(100);
    }
    // Repainted whether or not the zoom changed.
    TargetView->viewport()->update();
}

void TAdjustImageFrame::SetFitMode(bool on)
{
    FFitMode = on;
    RefitView();
}

void TAdjustImageFrame::lbNavigateLinkClick(const QString &target)
{
    bool isNumber = false;
    const int page = target.toInt(&isNumber);
    // A target that is not a number opens the index page. pgAdjustChange is called directly too,
    // because currentChanged fires only when the index actually changes.
    FPages.pgAdjust->setCurrentIndex(isNumber ? page : tsIndexPage);
    pgAdjustChange();
}

void TAdjustImageFrame::miBackClick()
{
    FPages.pgAdjust->setCurrentIndex(tsIndexPage);
    pgAdjustChange();
}

void TAdjustImageFrame::pgAdjustChange()
{
    const bool cropping = FPages.pgAdjust->currentIndex() == tsCropPage;
    if (TargetView) {
        // On the crop page the mouse draws a selection; elsewhere it zooms, and any selection is
        // cleared so that it does not linger.
        TargetView->SetMouseInteraction(cropping ? TImageView::TMouseInteraction::Select
                                                 : TImageView::TMouseInteraction::Zoom);
        if (!cropping)
            TargetView->SetSelection(QRect());
    }
    FmiBack->setEnabled(FPages.pgAdjust->currentIndex() != tsIndexPage);
}
