/*
 * Drives a real adjust frame, bound to a real image view, through its named child controls. It
 * checks the frame's parameters, the kinds its preview counts as modified or cached, the Save
 * action, and the picture the view shows. Most changes reach the view only after a delayed
 * preview, so tests wait for the Previewed signal before checking the picture. Pages are opened
 * with lbNavigateLinkClick and a page number as text, and the rotate cases run as a named
 * parameterised suite.
 */
#include "AdjustFrameFixture.h"

#include "AdjustWidgets.h"
#include "GradientGauge.h"
#include "ProcessorGeometry.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

class AdjustFrameTest : public AdjustFrameFixture {
protected:
    // The 200 x 100 ramp shown in SetUp; tests compare against it as the picture as loaded.
    const QImage Base = RampPicture(200, 100);

    void SetUp() override
    {
        AdjustFrameFixture::SetUp();
        ShowPicture(Base);
    }

    TAdjustKinds Modified() const { return Frame->Preview().Modified(); }
    bool SaveEnabled() const { return Frame->miSave()->isEnabled(); }
    // Clicks the named link label just as a user would.
    void Follow(const char *link) { Control<TLinkLabel>(link)->Click(); }
};

TEST_F(AdjustFrameTest, BrightnessStaysInTheCacheWhileContrastIsEdited)
{
    SetBox("edBrightness", 50);
    EXPECT_EQ(Control<TGradientGauge>("pbBrightness")->Value(), 50) << "the slider follows its box";
    WaitForPreview();
    // Changing a second kind puts the first, brightness, into the cache, and only contrast is
    // applied on top of it.
    SetBox("edContrast", 20);
    WaitForPreview();

    EXPECT_EQ(Frame->Preview().Cached(), TAdjustKinds{TAdjustKind::Brightness});
    EXPECT_EQ(Modified(), (TAdjustKinds{TAdjustKind::Brightness, TAdjustKind::Contrast}));
    QImage expected = Base.copy();
    TAdjustKinds both{TAdjustKind::Brightness, TAdjustKind::Contrast};
    // The expected picture applies both kinds in order to a copy, with the frame's current
    // parameters.
    ApplyAdjustments(expected, both, Frame->Parameters());
    EXPECT_EQ(View->Picture(), expected);
    EXPECT_TRUE(SaveEnabled());
}

TEST_F(AdjustFrameTest, BrightnessBackToZeroShowsThePictureAsLoaded)
{
    SetBox("edBrightness", 50);
    WaitForPreview();
    ASSERT_TRUE(SaveEnabled());
    ASSERT_NE(View->Picture(), Base);

    // Brightness back to 0 leaves no kind modified, so Save turns off and the view shows the
    // loaded picture.
    SetBox("edBrightness", 0);
    WaitForPreview();
    EXPECT_TRUE(Modified().IsEmpty());
    EXPECT_FALSE(SaveEnabled());
    EXPECT_EQ(View->Picture(), Base);
}

// Changes closer together than the quiet period keep putting the preview off; the one preview
// comes after the last of them, with its value.
TEST_F(AdjustFrameTest, DraggingWithoutAPauseGivesOnePreview)
{
    auto *slider = Control<TGradientGauge>("pbHue");
    slider->setFocus();
    QSignalSpy previewed(Frame, &TAdjustImageFrame::Previewed);
    QElapsedTimer dragging;
    dragging.start();
    // A key press every 20 ms for 600 ms. Each press comes inside the quiet period, so no preview
    // is shown while dragging.
    while (dragging.elapsed() < 600) {
        QTest::keyClick(slider, Qt::Key_Right);
        QTest::qWait(20);
    }
    // Read after the drag, this is the number of steps made, and the box has to show the same
    // value.
    const int steps = slider->Value();
    EXPECT_EQ(previewed.count(), 0);
    EXPECT_EQ(Control<QSpinBox>("edHue")->value(), steps);

    ASSERT_TRUE(previewed.wait(10000));
    EXPECT_EQ(previewed.count(), 1);
    // PreviewScheduled must be false once the single preview has come.
    EXPECT_FALSE(Frame->PreviewScheduled()) << "nothing is left to preview";
    EXPECT_EQ(Frame->Parameters().Hue, steps);
    EXPECT_EQ(Modified(), TAdjustKinds{TAdjustKind::HSL});
}

// A rotate or flip step: follow a link or type a degree.
struct TRotateStep {
    const char *link; // nullptr: type degree into the box
    int degree = 0;
};

// angle and flippedH are the expected RotateAngle and FlipHorizontal; rotateCounts says whether
// Rotate is among the modified kinds.
struct TRotateCase {
    const char *name;
    std::vector<TRotateStep> steps;
    int angle;
    bool flippedH;
    bool rotateCounts;
};

class RotatePageTest : public AdjustFrameTest, public testing::WithParamInterface<TRotateCase> {};

TEST_P(RotatePageTest, LinksTurnByQuartersFromTheQuarterTurnsMade)
{
    const TRotateCase &c = GetParam();
    // Page 4 is the rotate page.
    Frame->lbNavigateLinkClick(QStringLiteral("4"));
    for (const TRotateStep &step : c.steps) {
        if (step.link)
            Follow(step.link);
        else
            SetBox("edRotateDegree", step.degree);
    }
    WaitForPreview();
    EXPECT_EQ(Frame->Parameters().RotateAngle, c.angle);
    EXPECT_EQ(Frame->Parameters().FlipHorizontal, c.flippedH);
    EXPECT_EQ(Modified().Contains(TAdjustKind::Rotate), c.rotateCounts);
    EXPECT_FALSE(Modified().Contains(TAdjustKind::FlipH));
    QImage expected = Base;
    // With no turn the expected picture is the base itself, unturned.
    if (c.angle != 0)
        RotatePicture(Base, c.angle, expected);
    EXPECT_EQ(View->Picture(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RotatePageTest,
    testing::Values(TRotateCase{"LeftTwiceIs180", {{"lbRotateLeft"}, {"lbRotateLeft"}}, 180, false, true},
                    TRotateCase{"RightAfterLeftIs0", {{"lbRotateLeft"}, {"lbRotateRight"}}, 0, false, false},
                    TRotateCase{"LeftAfter30DegreesIs90", {{nullptr, 30}, {"lbRotateLeft"}}, 90, false, true},
                    TRotateCase{"FlipTwiceIsNeutral", {{"lbFlipHorz"}, {"lbFlipHorz"}}, 0, false, false}),
    [](const testing::TestParamInfo<TRotateCase> &info) { return info.param.name; });

TEST_F(AdjustFrameTest, LeftAfterADegreeClearsTheDegreeBox)
{
    SetBox("edRotateDegree", 30);
    Follow("lbRotateLeft");
    // The left link sets the degree box back to 0 and turns the picture by a quarter.
    EXPECT_EQ(Control<QSpinBox>("edRotateDegree")->value(), 0);
    EXPECT_EQ(Frame->Parameters().RotateAngle, 90);
}

class CropPageTest : public AdjustFrameTest {
protected:
    void SetUp() override
    {
        AdjustFrameTest::SetUp();
        // Page 3 is the crop page; opening it is expected to switch the view to selection.
        Frame->lbNavigateLinkClick(QStringLiteral("3"));
    }

    // Drags a selection on the view from one picture point to another.
    void Select(QPoint from, QPoint to)
    {
        // Picture points are mapped to viewport points so that the view maps them back to the same
        // picture point.
        QTest::mousePress(View->viewport(), Qt::LeftButton, {}, ViewportPoint(from.x(), from.y()));
        QTest::mouseMove(View->viewport(), ViewportPoint(to.x(), to.y()));
        QTest::mouseRelease(View->viewport(), Qt::LeftButton, {}, ViewportPoint(to.x(), to.y()));
    }
};

TEST_F(CropPageTest, TheSelectionFillsTheBoxesAndApplyCutsIt)
{
    ASSERT_EQ(View->MouseInteraction(), TImageView::TMouseInteraction::Select);
    Select({10, 20}, {110, 70});
    EXPECT_EQ(Control<QSpinBox>("edCropLeft")->value(), 10);
    EXPECT_EQ(Control<QSpinBox>("edCropRight")->value(), 110);
    EXPECT_EQ(Control<QSpinBox>("edCropTop")->value(), 20);
    EXPECT_EQ(Control<QSpinBox>("edCropBottom")->value(), 70);
    // Right and bottom are inclusive: 110 − 10 + 1 = 101 and 70 − 20 + 1 = 51.
    EXPECT_EQ(Control<QLabel>("lbCropNew")->text(), "101 x 51");
    EXPECT_EQ(Control<QLabel>("lbCropOriginal")->text(), "200 x 100");

    Control<QPushButton>("bnApplyCrop")->click();
    WaitForPreview();
    EXPECT_EQ(View->Picture(), Base.copy(10, 20, 101, 51));
    EXPECT_TRUE(Control<QPushButton>("bnCropRollBack")->isEnabled());

    // Rolling back shows the base again, turns the button off and sets the right box back to 0.
    Control<QPushButton>("bnCropRollBack")->click();
    WaitForPreview();
    EXPECT_EQ(View->Picture(), Base);
    EXPECT_FALSE(Control<QPushButton>("bnCropRollBack")->isEnabled());
    EXPECT_EQ(Control<QSpinBox>("edCropRight")->value(), 0);
}

TEST_F(CropPageTest, SelectingTheWholePictureAndApplyingChangesNothing)
{
    Select({0, 0}, {200, 100});
    EXPECT_EQ(Control<QSpinBox>("edCropRight")->value(), 200);
    EXPECT_EQ(Control<QSpinBox>("edCropBottom")->value(), 100);
    Control<QPushButton>("bnApplyCrop")->click();
    WaitForPreview();
    // Cropping to the whole picture counts as no change, so nothing is modified and there is
    // nothing to roll back.
    EXPECT_EQ(View->Picture(), Base);
    EXPECT_TRUE(Modified().IsEmpty());
    EXPECT_FALSE(Control<QPushButton>("bnCropRollBack")->isEnabled());
}

TEST_F(CropPageTest, TypedValuesShowOnTheView)
{
    SetBox("edCropLeft", 5);
    SetBox("edCropTop", 6);
    SetBox("edCropRight", 50);
    SetBox("edCropBottom", 40);
    // From typed boxes the view selection is right minus left by bottom minus top: 50 − 5 = 45 and
    // 40 − 6 = 34.
    EXPECT_EQ(View->Selection(), QRect(QPoint(5, 6), QSize(45, 34)));
    EXPECT_FALSE(Frame->PreviewScheduled()) << "only Apply previews a crop";
}

TEST_F(CropPageTest, HomeRemovesTheSelectionAndDisablesItself)
{
    Select({10, 10}, {50, 50});
    ASSERT_FALSE(View->Selection().isEmpty());
    ASSERT_TRUE(Frame->miBack()->isEnabled());
    // Back drops the selection, returns the view to zoom, goes to page 0 and disables itself.
    Frame->miBack()->trigger();
    EXPECT_TRUE(View->Selection().isEmpty());
    EXPECT_EQ(View->MouseInteraction(), TImageView::TMouseInteraction::Zoom);
    EXPECT_EQ(Control<QTabWidget>("pgAdjust")->currentIndex(), 0);
    EXPECT_FALSE(Frame->miBack()->isEnabled());
}

TEST_F(AdjustFrameTest, PredefinedWithNothingChosenTakesTheFirstSize)
{
    // Page 5 is the resize page; its size list starts with nothing chosen.
    Frame->lbNavigateLinkClick(QStringLiteral("5"));
    auto *sizes = Control<QComboBox>("cbPredefinedSize");
    ASSERT_EQ(sizes->count(), 6);
    EXPECT_EQ(sizes->currentIndex(), -1);
    EXPECT_EQ(sizes->itemText(5), "E-mail - Small (160 x 160 px)");

    // Choosing "predefined" with no size picked takes the first entry, 1024 x 768.
    QTest::mouseClick(Control<QRadioButton>("rbResizePredefined"), Qt::LeftButton);
    EXPECT_EQ(sizes->currentText(), "Document - Large (1024 x 768 px)");
    EXPECT_EQ(Control<QLabel>("lbResizeNew")->text(), "1024 x 768");
    EXPECT_FALSE(Frame->PreviewScheduled()) << "the picture changes only with Apply";

    Control<QPushButton>("bnResizeApply")->click();
    WaitForPreview();
    EXPECT_EQ(View->Picture().size(), QSize(1024, 768));
    EXPECT_TRUE(Control<QPushButton>("bnResizeRollback")->isEnabled());
}

TEST_F(AdjustFrameTest, OriginalSizeAfterACropKeepsTheCroppedSize)
{
    SetBox("edCropLeft", 10);
    // Left 10 to right 59 inclusive gives 59 − 10 + 1 = 50 columns, and bottom 100 keeps the full
    // height.
    SetBox("edCropRight", 59);
    SetBox("edCropBottom", 100);
    Control<QPushButton>("bnApplyCrop")->click();
    WaitForPreview();
    ASSERT_EQ(View->Picture().size(), QSize(50, 100));

    QTest::mouseClick(Control<QRadioButton>("rbResizeCustom"), Qt::LeftButton);
    EXPECT_EQ(Control<QSpinBox>("edResizeWidth")->value(), 200) << "custom starts from the loaded size";
    // "Original size" shows the loaded 200 x 100, yet applying it leaves the cropped 50 x 100, and
    // Resize does not count as modified.
    QTest::mouseClick(Control<QRadioButton>("rbResizeOriginalSize"), Qt::LeftButton);
    EXPECT_EQ(Control<QLabel>("lbResizeNew")->text(), "200 x 100");
    Control<QPushButton>("bnResizeApply")->click();
    WaitForPreview();
    EXPECT_EQ(View->Picture().size(), QSize(50, 100));
    EXPECT_FALSE(Modified().Contains(TAdjustKind::Resize));
}

TEST_F(AdjustFrameTest, LinksOpenTheirPages)
{
    auto *pages = Control<QTabWidget>("pgAdjust");
    const char *links[] = {"lbImgBrightness", "lbImgColor", "lbImgCrop", "lbImgRotate", "lbImgResize"};
    // Link i opens page i, in the order of links, and each opening enables Back; a link text that
    // is no number goes to page 0.
    for (int page = 1; page <= 5; ++page) {
        Follow(links[page - 1]);
        EXPECT_EQ(pages->currentIndex(), page) << links[page - 1];
        EXPECT_TRUE(Frame->miBack()->isEnabled());
    }
    Frame->lbNavigateLinkClick(QStringLiteral("not a number"));
    EXPECT_EQ(pages->currentIndex(), 0);
}

TEST_F(AdjustFrameTest, ANewPictureResetsEveryControl)
{
    SetBox("edBrightness", 40);
    SetBox("edSaturation", -20);
    SetBox("edRotateDegree", 30);
    SetBox("edCropLeft", 3);
    QTest::mouseClick(Control<QRadioButton>("rbResizePredefined"), Qt::LeftButton);
    WaitForPreview();
    ASSERT_TRUE(SaveEnabled());

    QSignalSpy changed(Frame, &TAdjustImageFrame::OnChange);
    // A new picture emits OnChange at least once and sets every box, gauge, resize choice and
    // parameter back to its starting value.
    ShowPicture(RampPicture(64, 48));
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(SaveEnabled());
    for (const char *box : {"edBrightness", "edContrast", "edHue", "edSaturation", "edLight", "edRotateDegree",
                            "edCropLeft"})
        EXPECT_EQ(Control<QSpinBox>(box)->value(), 0) << box;
    EXPECT_EQ(Control<TGradientGauge>("pbSaturation")->Value(), 0);
    EXPECT_TRUE(Control<QRadioButton>("rbResizeOriginalSize")->isChecked());
    EXPECT_EQ(Control<QLabel>("lbResizeOriginal")->text(), "64 x 48");
    EXPECT_EQ(Frame->Parameters().RotateAngle, 0);
    EXPECT_EQ(Frame->Parameters().ResizeWidth, 0);

    // A tick after the new picture finds only neutral kinds.
    if (Frame->PreviewScheduled())
        WaitForPreview();
    EXPECT_TRUE(Modified().IsEmpty());
    EXPECT_EQ(View->Picture().size(), QSize(64, 48));
}

TEST_F(AdjustFrameTest, FitModeFitsALargePictureAndShowsASmallOneAtFullSize)
{
    Frame->SetFitMode(true);
    // In fit mode the 200 x 100 ramp fits the view, so it is shown at 100.
    EXPECT_EQ(View->Zoom(), 100) << "200 x 100 fits the view";
    ShowPicture(RampPicture(3000, 2000));
    SetBox("edBrightness", 5);
    WaitForPreview();
    // After a preview, the 3000 x 2000 picture is shown at the view's fit zoom, which is below
    // 100.
    EXPECT_DOUBLE_EQ(View->Zoom(), View->FitZoom());
    EXPECT_LT(View->Zoom(), 100);
}

} // namespace
