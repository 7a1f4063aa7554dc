// The handlers of the adjust pages' controls: each change sets a parameter and schedules the
// preview of its kind, except on the crop and resize pages, where only "&Apply" and "&Rollback"
// do.
#include "AdjustImageFrame.h"

#include "AdjustWidgets.h"
#include "GradientGauge.h"
#include "ImageView.h"
#include "PictureFormats.h"
#include "PredefinedSizes.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// The numbers the rotate links carry as their targets; left adds 90 degrees, right adds 270.
constexpr int RotateLeft = 0;
constexpr int RotateRight = 1;

// The crop box in the view's terms: its far edges lie one past the last pixel they take in.
QRect CropSelection(int left, int top, int right, int bottom)
{
    // Example: left 10, right 30 gives width 20, taking in pixels 10 to 29.
    return {QPoint(left, top), QSize(right - left, bottom - top)};
}

} // namespace

void TAdjustImageFrame::ConnectSliders()
{
    for (const TSliderControl &slider : Sliders) {
        // The lambdas hold a reference into Sliders, which lives as long as the frame that owns
        // the connections.
        connect(slider.pair.pb, &TGradientGauge::Changed, this, [this, &slider] { TrackBarChange(slider); });
        connect(slider.pair.ed, &QSpinBox::valueChanged, this, [this, &slider] { EditChange(slider); });
    }
}

void TAdjustImageFrame::TrackBarChange(const TSliderControl &slider)
{
    Timer.stop();
    {
        // Blocked, because valueChanged would run EditChange, which comes back here.
        const QSignalBlocker quiet(slider.pair.ed);
        slider.pair.ed->setValue(slider.pair.pb->Value());
    }
    SchedulePreview(slider.kind);
}

void TAdjustImageFrame::EditChange(const TSliderControl &slider)
{
    {
        // Blocked so that Changed does not re-enter TrackBarChange; the call after it then syncs
        // the box and schedules the preview once.
        const QSignalBlocker quiet(slider.pair.pb);
        slider.pair.pb->SetValue(slider.pair.ed->value());
    }
    TrackBarChange(slider);
}

void TAdjustImageFrame::ConnectCrop()
{
    // All four boxes share one handler, which reads all four values; an edit only moves the
    // selection, and the picture changes with Apply.
    for (QSpinBox *box : {FPages.edCropLeft, FPages.edCropRight, FPages.edCropTop, FPages.edCropBottom})
        connect(box, &QSpinBox::valueChanged, this, &TAdjustImageFrame::edCropLeftChange);
    connect(FPages.bnApplyCrop, &QPushButton::clicked, this, [this] { SchedulePreview(TAdjustKind::Crop); });
    connect(FPages.bnCropRollBack, &QPushButton::clicked, this, &TAdjustImageFrame::bnCropRollBackClick);
}

// The bounding box of the selection drawn on the view, edges as drawn, (0, 0, 0, 0) for none.
void TAdjustImageFrame::SelectionToCrop(const QRect &selection)
{
    const bool none = selection.isEmpty();
    // Right and bottom are left + width and top + height, one past the last pixel, matching
    // CropSelection: left 10, width 20 gives right 30.
    const TRect box{none ? 0 : selection.left(), none ? 0 : selection.top(),
                    none ? 0 : selection.left() + selection.width(), none ? 0 : selection.top() + selection.height()};
    {
        // The four boxes are blocked so that each setValue does not redraw the selection from a
        // half-updated box; edCropLeftChange then redraws it once.
        const QSignalBlocker left(FPages.edCropLeft), top(FPages.edCropTop), right(FPages.edCropRight),
            bottom(FPages.edCropBottom);
        FPages.edCropLeft->setValue(box.Left);
        FPages.edCropTop->setValue(box.Top);
        FPages.edCropRight->setValue(box.Right);
        FPages.edCropBottom->setValue(box.Bottom);
    }
    edCropLeftChange();
    FPages.lbCropNew->setText(SizeText({RectWidth(box), RectHeight(box)}));
}

void TAdjustImageFrame::edCropLeftChange()
{
    // With no view bound there is no selection to draw.
    if (TargetView)
        TargetView->SetSelection(CropSelection(FPages.edCropLeft->value(), FPages.edCropTop->value(),
                                               FPages.edCropRight->value(), FPages.edCropBottom->value()));
}

void TAdjustImageFrame::bnCropRollBackClick()
{
    Timer.stop();
    ResetCrop();
    SchedulePreview(TAdjustKind::Crop);
}

void TAdjustImageFrame::ResetCrop()
{
    // Not blocked: each change runs edCropLeftChange, and the selection ends as an empty box at
    // (0, 0).
    for (QSpinBox *box : {FPages.edCropLeft, FPages.edCropRight, FPages.edCropTop, FPages.edCropBottom})
        box->setValue(0);
    // LoadedSize comes from the view, so the labels are set only when one is bound.
    if (TargetView) {
        FPages.lbCropOriginal->setText(SizeText(LoadedSize));
        FPages.lbCropNew->setText(SizeText(LoadedSize));
    }
}

void TAdjustImageFrame::ConnectRotate()
{
    // Both links share a handler; the target number tells the direction.
    connect(FPages.lbRotateLeft, &TLinkLabel::LinkClick, this, &TAdjustImageFrame::lbRotateLinkClick);
    connect(FPages.lbRotateRight, &TLinkLabel::LinkClick, this, &TAdjustImageFrame::lbRotateLinkClick);
    connect(FPages.edRotateDegree, &QSpinBox::valueChanged, this, &TAdjustImageFrame::edRotateDegreeChange);
    connect(FPages.lbFlipHorz, &TLinkLabel::LinkClick, this, &TAdjustImageFrame::lbFlipHorzClick);
    connect(FPages.lbFlipVert, &TLinkLabel::LinkClick, this, &TAdjustImageFrame::lbFlipVertClick);
}

void TAdjustImageFrame::SetRotation(int angle)
{
    RotateAngle = angle;
    SchedulePreview(TAdjustKind::Rotate);
}

// A turn by a quarter starts from the quarter turns made so far: an angle typed in the degree
// box is dropped first.
void TAdjustImageFrame::lbRotateLinkClick(const QString &target)
{
    bool isNumber = false;
    const int direction = target.toInt(&isNumber);
    // A target that is not a number, or is negative, is ignored. A number other than 0 or 1 leaves
    // the angle alone but still schedules a preview.
    if (!isNumber || direction < 0)
        return;
    Timer.stop();
    if (FPages.edRotateDegree->value() != 0) {
        // Not blocked, so edRotateDegreeChange also runs and schedules a rotate preview; the
        // assignment after it does not depend on that.
        FPages.edRotateDegree->setValue(0);
        RotateAngle = 0;
    }
    if (direction == RotateLeft)
        RotateAngle = (RotateAngle + 90) % 360;
    else if (direction == RotateRight)
        RotateAngle = (RotateAngle + 270) % 360;
    SchedulePreview(TAdjustKind::Rotate);
}

void TAdjustImageFrame::edRotateDegreeChange()
{
    // A typed angle replaces the quarter turns made so far.
    RotateAngle = FPages.edRotateDegree->value();
    SchedulePreview(TAdjustKind::Rotate);
}

void TAdjustImageFrame::lbFlipHorzClick()
{
    // Each click toggles, so two clicks cancel out.
    FlipHorizontal = !FlipHorizontal;
    SchedulePreview(TAdjustKind::FlipH);
}

void TAdjustImageFrame::lbFlipVertClick()
{
    FlipVertical = !FlipVertical;
    SchedulePreview(TAdjustKind::FlipV);
}

void TAdjustImageFrame::ConnectResize()
{
    for (QRadioButton *button : {FPages.rbResizeOriginalSize, FPages.rbResizePredefined, FPages.rbResizeCustom})
        connect(button, &QRadioButton::clicked, this, &TAdjustImageFrame::rbResizeClick);
    connect(FPages.cbPredefinedSize, &QComboBox::activated, this, &TAdjustImageFrame::cbPredefinedSizeChange);
    connect(FPages.edResizeWidth, &QSpinBox::valueChanged, this, &TAdjustImageFrame::edResizeChange);
    connect(FPages.edResizeHeight, &QSpinBox::valueChanged, this, &TAdjustImageFrame::edResizeChange);
    connect(FPages.bnResizeApply, &QPushButton::clicked, this, [this] { SchedulePreview(TAdjustKind::Resize); });
    connect(FPages.bnResizeRollback, &QPushButton::clicked, this, &TAdjustImageFrame::bnResizeRollbackClick);
}

// Choosing only sets the target size; the picture changes with "&Apply".
void TAdjustImageFrame::rbResizeClick()
{
    if (FPages.rbResizeOriginalSize->isChecked()) {
        FPages.lbResizeNew->setText(FPages.lbResizeOriginal->text());
        ResizeWidth = LoadedSize.width();
        ResizeHeight = LoadedSize.height();
    } else if (FPages.rbResizePredefined->isChecked()) {
        // Choosing "predefined" with no row chosen picks the first row, so that a target size is
        // set.
        if (FPages.cbPredefinedSize->currentIndex() < 0)
            FPages.cbPredefinedSize->setCurrentIndex(0);
        cbPredefinedSizeChange();
    } else {
        // Custom with both boxes at 0 starts from the loaded size. The blockers keep
        // edResizeChange from running on a half-set pair; it is then called once.
        if (FPages.edResizeWidth->value() == 0 && FPages.edResizeHeight->value() == 0) {
            const QSignalBlocker width(FPages.edResizeWidth), height(FPages.edResizeHeight);
            FPages.edResizeWidth->setValue(LoadedSize.width());
            FPages.edResizeHeight->setValue(LoadedSize.height());
        }
        edResizeChange();
    }
}

void TAdjustImageFrame::cbPredefinedSizeChange()
{
    const int row = FPages.cbPredefinedSize->currentIndex();
    // -1, which BindView leaves, and rows past the list are ignored.
    if (row < 0 || std::size_t(row) >= PredefinedSizes.size())
        return;
    // A chosen row also checks its radio button, whichever button was checked before.
    FPages.rbResizePredefined->setChecked(true);
    ResizeWidth = PredefinedSizes[std::size_t(row)].Width;
    ResizeHeight = PredefinedSizes[std::size_t(row)].Height;
    FPages.lbResizeNew->setText(SizeText({ResizeWidth, ResizeHeight}));
}

void TAdjustImageFrame::edResizeChange()
{
    // Typing either number switches to a custom size.
    FPages.rbResizeCustom->setChecked(true);
    ResizeWidth = FPages.edResizeWidth->value();
    ResizeHeight = FPages.edResizeHeight->value();
    FPages.lbResizeNew->setText(SizeText({ResizeWidth, ResizeHeight}));
}

void TAdjustImageFrame::bnResizeRollbackClick()
{
    Timer.stop();
    ResetResize();
    // The scheduled preview recomputes the view without the resize.
    SchedulePreview(TAdjustKind::Resize);
}

void TAdjustImageFrame::ResetResize()
{
    ResizeWidth = 0;
    ResizeHeight = 0;
    // setChecked does not emit clicked, so rbResizeClick does not run and the target stays 0 x 0.
    FPages.rbResizeOriginalSize->setChecked(true);
    if (TargetView) {
        FPages.lbResizeOriginal->setText(SizeText(LoadedSize));
        FPages.lbResizeNew->setText(SizeText(LoadedSize));
    }
}
