/*
 * Drives a TImageView shown at 400 x 300 through its public calls and through mouse, wheel and
 * context-menu events, then checks the result by grabbing the viewport and reading its pixels.
 * Most pictures are red on the left and blue on the right, so ColouredBounds can find where the
 * picture landed on screen. Each test gets a fresh view from the fixture, and the expected zooms
 * follow from the 390 x 290 room that the fitting test requires between the shadow margins. Zoom
 * is in percent throughout.
 */
#include "ImageView.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// A picture whose left half is red and right half blue.
QImage TwoHalves(int width, int height)
{
    // The fill makes every pixel red first, so only the right half needs writing; with an odd
    // width the blue half is one pixel wider (width 5 gives red at 0 and 1, blue at 2 to 4).
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        std::fill(line + width / 2, line + width, qRgb(0, 0, 255));
    }
    return picture;
}

// The bounds of the pixels that are neither white nor grey (the picture, not the shadow).
QRect ColouredBounds(const QImage &shot)
{
    // A default QRect is null, and uniting a null rect with another gives the other, so the bounds
    // grow from the first coloured pixel found; a shot with no coloured pixel yields a null rect.
    QRect bounds;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // White background and grey shadow have equal red and blue, while the picture's red
            // and blue differ by 255, so a threshold of 60 separates them.
            if (std::abs(c.red() - c.blue()) > 60)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

class ImageViewTest : public testing::Test {
protected:
    TImageView View;

    void SetUp() override
    {
        // The view is resized before it is shown, and the test waits for exposure so that later
        // grabs show painted content; the ASSERT stops the test if the window never appears.
        View.resize(400, 300);
        View.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    }

    // Only the viewport is grabbed, so shot coordinates are viewport coordinates, without the
    // scroll bars.
    QImage Shot() { return View.viewport()->grab().toImage(); }
};

struct TFitCase {
    QSize picture;
    double zoom; // percent
};

class ImageViewFitTest : public ImageViewTest, public testing::WithParamInterface<TFitCase> {};

TEST_P(ImageViewFitTest, FitsPictureAndShadowMarginsIntoTheView)
{
    const TFitCase fit = GetParam();
    View.SetPicture(TwoHalves(fit.picture.width(), fit.picture.height()));
    View.Fit();

    EXPECT_NEAR(View.Zoom(), fit.zoom, 1e-9);
    const QRect shown = ColouredBounds(Shot());
    EXPECT_GE(shown.left(), TImageView::ShadowMargin);
    EXPECT_GE(shown.top(), TImageView::ShadowMargin);
    EXPECT_LE(shown.right(), 400 - 1 - TImageView::ShadowMargin);
    EXPECT_LE(shown.bottom(), 300 - 1 - TImageView::ShadowMargin);
    // One axis fills the room between the margins exactly.
    EXPECT_TRUE(shown.width() == 390 || shown.height() == 290) << shown.width() << "x" << shown.height();
    // A scroll range of zero means the fitted picture and its margins need no scrolling.
    EXPECT_EQ(View.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(View.verticalScrollBar()->maximum(), 0);
}

// The fitting zoom is the smaller of 390 over the width and 290 over the height: 1000 x 500 gives
// 39, 600 x 2900 gives 10, 100 x 50 gives 390, and 6000 x 4000 gives 6.5 because 390/6000 is below
// 290/4000.
INSTANTIATE_TEST_SUITE_P(Sizes, ImageViewFitTest,
                         testing::Values(TFitCase{{1000, 500}, 39},     // wide: width limits
                                         TFitCase{{600, 2900}, 10},     // tall: height limits
                                         TFitCase{{100, 50}, 390},      // small: enlarged
                                         TFitCase{{6000, 4000}, 6.5})); // large photo

TEST_F(ImageViewTest, ShowsLeftAndRightHalvesInPlaceWhenShrunk)
{
    View.SetPicture(TwoHalves(6000, 4000));
    View.Fit();
    const QImage shot = Shot();
    const QRect shown = ColouredBounds(shot);
    const QPoint middle = shown.center();
    // Sampling ten pixels inside each edge, on the middle row, checks that the halves were neither
    // swapped nor blended at 6.5%; pixel (2, 2) lies outside the margin and must stay background.
    EXPECT_EQ(shot.pixelColor(shown.left() + 10, middle.y()), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(shown.right() - 10, middle.y()), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::white));
}

TEST_F(ImageViewTest, DrawsAShadowBelowAndRightOfTheFittedPicture)
{
    View.SetPicture(TwoHalves(1000, 500));
    View.Fit();
    const QImage shot = Shot();
    const QRect shown = ColouredBounds(shot);
    // Two pixels below the picture the shadow must be grey (red equal to blue) and darker than
    // white; one pixel past the margin it must be white again.
    const QColor below = shot.pixelColor(shown.center().x(), shown.bottom() + 2);
    EXPECT_LT(below.lightness(), 250);
    EXPECT_EQ(below.red(), below.blue());
    EXPECT_EQ(shot.pixelColor(shown.center().x(), shown.bottom() + TImageView::ShadowMargin + 1), QColor(Qt::white));
}

// Around an opaque picture the background and the shadow are painted, under a translucent one
// as well: both ways give the same view of a picture that has an alpha channel but no
// transparent pixel, shrunk, at its size, enlarged smoothly or sharply, scrolled or not.
class ImageViewZoomTest : public ImageViewTest, public testing::WithParamInterface<double> {};

TEST_P(ImageViewZoomTest, OpaquePictureLooksTheSameWithAnAlphaChannel)
{
    const QImage opaque = TwoHalves(300, 200);
    View.SetPicture(opaque);
    // The zoom set here must survive the second SetPicture for the two shots to match, and the
    // comparison is exact, pixel for pixel.
    View.SetZoom(GetParam());
    const QImage shot = Shot();
    View.SetPicture(opaque.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(shot, Shot());
}

INSTANTIATE_TEST_SUITE_P(Zooms, ImageViewZoomTest, testing::Values(50, 100, 150, 800));

TEST_F(ImageViewTest, ShowsTheShadowThroughATransparentPicture)
{
    QImage clear(300, 200, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    View.SetPicture(clear);
    View.SetZoom(100);
    const QImage shot = Shot();
    // The picture's rectangle is rebuilt from the rounded origin and the shown size; a centre
    // pixel equal to the one just below the picture shows that the shadow is painted under the
    // whole picture.
    const QRect shown(View.PictureOrigin().toPoint(), View.ShownSize());
    const QColor centre = shot.pixelColor(shown.center());
    EXPECT_LT(centre.lightness(), 250);
    EXPECT_EQ(centre, shot.pixelColor(shown.center().x(), shown.bottom() + 1));
}

TEST_F(ImageViewTest, AutomaticFittingFollowsResizesAndFittingOnceDoesNot)
{
    View.SetPicture(TwoHalves(1000, 500));
    View.SetAutoFit(true);
    // With room 10 pixels narrower than the view, as in the fitting test, 210 x 300 leaves 200 x
    // 290, and 200/1000 gives 20%.
    View.resize(210, 300);
    EXPECT_NEAR(View.Zoom(), 20, 1e-9);

    View.SetAutoFit(false);
    View.resize(400, 300);
    EXPECT_NEAR(View.Zoom(), 20, 1e-9);

    View.SetAutoFit(true);
    // Turning fitting back on refits at once to 39%; the new 200 x 1450 picture then refits to the
    // smaller of 195% and 20%.
    EXPECT_NEAR(View.Zoom(), 39, 1e-9);
    View.SetPicture(TwoHalves(200, 1450));
    EXPECT_NEAR(View.Zoom(), 20, 1e-9);
}

TEST_F(ImageViewTest, ScrollsWhenThePictureIsLargerThanTheView)
{
    View.SetPicture(TwoHalves(400, 300));
    // At 200% the 400 x 300 picture covers 800 x 600, so both scroll bars get a range.
    View.SetZoom(200);
    ASSERT_GT(View.horizontalScrollBar()->maximum(), 0);
    ASSERT_GT(View.verticalScrollBar()->maximum(), 0);
    // Zooming about the centre keeps the centre of the picture there.
    const QPointF centre = View.ViewToPicture(QRectF(View.viewport()->rect()).center());
    EXPECT_NEAR(centre.x(), 200, 1);
    EXPECT_NEAR(centre.y(), 150, 1);

    View.horizontalScrollBar()->setValue(0);
    View.verticalScrollBar()->setValue(0);
    // At scroll position zero the margin scrolls with the picture, so the origin sits one margin
    // in from the corner.
    EXPECT_EQ(View.PictureOrigin(), QPointF(TImageView::ShadowMargin, TImageView::ShadowMargin));
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::red));
    // The picture's left half covers 400 on-screen pixels at 200%, more than the viewport's width
    // beside the vertical scroll bar, so even the right edge shows red.
    EXPECT_EQ(shot.pixelColor(View.viewport()->width() - 2, 10), QColor(Qt::red)); // the right half is off-screen

    View.horizontalScrollBar()->setValue(View.horizontalScrollBar()->maximum());
    EXPECT_EQ(Shot().pixelColor(View.viewport()->width() - 10, 10), QColor(Qt::blue));
}

TEST_F(ImageViewTest, WheelZoomsByStepsAboutTheCursorAndReportsTheZoom)
{
    View.SetPicture(TwoHalves(800, 600));
    View.SetZoom(100);
    QSignalSpy zoomed(&View, &TImageView::ZoomChanged);
    const QPointF cursor(120, 100);
    const QPointF under = View.ViewToPicture(cursor);

    // An angle delta of 120 is one wheel notch; the expected 141.42 shows one notch multiplies the
    // zoom by about the square root of two.
    QWheelEvent wheel(cursor, View.viewport()->mapToGlobal(cursor), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(View.viewport(), &wheel);

    ASSERT_EQ(zoomed.count(), 1);
    EXPECT_NEAR(zoomed[0][0].toDouble(), 141.42, 0.01);
    EXPECT_NEAR(View.Zoom(), 141.42, 0.01);
    const QPointF after = View.ViewToPicture(cursor);
    // The picture point under the cursor must stay under it within a pixel, so zooming is about
    // the cursor, not the centre.
    EXPECT_NEAR(after.x(), under.x(), 1);
    EXPECT_NEAR(after.y(), under.y(), 1);
}

TEST_F(ImageViewTest, ClicksZoomOnlyInTheZoomInteraction)
{
    View.SetPicture(TwoHalves(300, 200));
    View.SetZoom(100);
    QSignalSpy zoomed(&View, &TImageView::ZoomChanged);

    QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, {200, 150});
    // In the default interaction a click must not zoom or emit ZoomChanged.
    EXPECT_EQ(zoomed.count(), 0);

    View.SetMouseInteraction(TImageView::TMouseInteraction::Zoom);
    QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, {200, 150});
    QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, {200, 150});
    // Two clicks step 100 to 141.42 to 200; a shift-click steps back, giving three signals in all.
    EXPECT_NEAR(View.Zoom(), 200, 1e-9);
    QTest::mouseClick(View.viewport(), Qt::LeftButton, Qt::ShiftModifier, {200, 150});
    EXPECT_NEAR(View.Zoom(), 141.42, 0.01);
    EXPECT_EQ(zoomed.count(), 3);
}

TEST_F(ImageViewTest, ZoomingWithTheMouseEndsAutomaticFitting)
{
    View.SetPicture(TwoHalves(1000, 500));
    View.SetAutoFit(true);
    View.SetMouseInteraction(TImageView::TMouseInteraction::Zoom);
    QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, {200, 150});
    EXPECT_FALSE(View.AutoFit());
    View.resize(300, 300);
    // The click took the zoom one step up from the fitted 39%, and the resize no longer refits.
    EXPECT_NEAR(View.Zoom(), 39 * TImageView::ZoomStep, 1e-9);
}

TEST_F(ImageViewTest, DraggingSelectsARectangleInPictureCoordinates)
{
    View.SetPicture(TwoHalves(200, 100));
    View.SetZoom(200); // 400 x 200 shown, centred vertically in 300
    View.SetMouseInteraction(TImageView::TMouseInteraction::Select);
    QSignalSpy changed(&View, &TImageView::SelectionChanged);
    const QPointF origin = View.PictureOrigin();

    QTest::mousePress(View.viewport(), Qt::LeftButton, {}, (origin + QPointF(40, 20)).toPoint());
    QTest::mouseMove(View.viewport(), (origin + QPointF(120, 100)).toPoint());
    QTest::mouseRelease(View.viewport(), Qt::LeftButton, {}, (origin + QPointF(120, 100)).toPoint());

    ASSERT_GE(changed.count(), 1);
    // At 200% the offsets (40, 20) and (120, 100) map to picture points (10, 20)… more exactly, to
    // (20, 10) and (60, 50), a 40 x 40 rectangle.
    const QRect expected(20, 10, 40, 40);
    EXPECT_EQ(changed.last()[0].toRect(), expected);
    EXPECT_EQ(View.Selection(), expected);
}

TEST_F(ImageViewTest, SelectionIsClippedToThePicture)
{
    View.SetPicture(TwoHalves(200, 100));
    View.Fit();
    View.SetMouseInteraction(TImageView::TMouseInteraction::Select);
    QSignalSpy changed(&View, &TImageView::SelectionChanged);

    const QPoint inside = (View.PictureOrigin() + QPointF(10, 10)).toPoint();
    QTest::mousePress(View.viewport(), Qt::LeftButton, {}, inside);
    // The drag ends at the viewport's far corner, beyond the fitted picture, so the selection must
    // stop at the picture's right and bottom edges.
    QTest::mouseMove(View.viewport(), {399, 299});
    QTest::mouseRelease(View.viewport(), Qt::LeftButton, {}, {399, 299});
    ASSERT_FALSE(changed.isEmpty());
    const QRect selection = changed.last()[0].toRect();
    EXPECT_EQ(selection.right() + 1, 200);
    EXPECT_EQ(selection.bottom() + 1, 100);

    changed.clear();
    View.SetSelection(QRect(-10, 50, 100, 100));
    // Clipping (-10, 50, 100, 100) to 200 x 100 keeps x 0 to 89 and y 50 to 99; a selection set by
    // code emits no SelectionChanged.
    EXPECT_EQ(View.Selection(), QRect(0, 50, 90, 50));
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(ImageViewTest, DrawsTheSelectionOutline)
{
    QImage grey(200, 100, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    View.SetPicture(grey);
    View.SetZoom(100);
    View.SetSelection(QRect(50, 20, 60, 40));
    const QImage shot = Shot();
    const QPoint corner = (View.PictureOrigin() + QPointF(50, 20)).toPoint();
    EXPECT_NE(shot.pixelColor(corner), QColor(128, 128, 128));
    // The corner pixel must differ from grey while a pixel 20 inside stays grey, so only an
    // outline is drawn, not a fill.
    EXPECT_EQ(shot.pixelColor(corner + QPoint(20, 20)), QColor(128, 128, 128));
}

TEST_F(ImageViewTest, PreviewStandsInForThePictureAtItsFullSize)
{
    View.SetAutoFit(true);
    View.SetPreview(TwoHalves(750, 500), QSize(6000, 4000));
    EXPECT_TRUE(View.IsPreview());
    EXPECT_EQ(View.PictureSize(), QSize(6000, 4000));
    // The preview is 750 x 500 but fitting uses the stated full size, 6000 x 4000, hence 6.5%.
    EXPECT_NEAR(View.Zoom(), 6.5, 1e-9);
    View.SetSelection(QRect(1000, 1000, 500, 500));

    View.SetPicture(TwoHalves(6000, 4000));
    EXPECT_FALSE(View.IsPreview());
    EXPECT_NEAR(View.Zoom(), 6.5, 1e-9);
    // The selection is kept in full-size picture coordinates, so it survives replacing the preview
    // by the picture.
    EXPECT_EQ(View.Selection(), QRect(1000, 1000, 500, 500));
    const QRect shown = ColouredBounds(Shot());
    EXPECT_EQ(shown.size(), QSize(390, 260));
}

// A copy of the picture already shrunk to the size shown is drawn instead of the view's own
// rendition; at any other size, or once the zoom changes, the view shrinks the picture itself.
TEST_F(ImageViewTest, DrawsAShrunkCopyOnlyWhileThePictureIsShownAtItsSize)
{
    View.SetAutoFit(true);
    const QImage picture = TwoHalves(1200, 800);
    View.SetPicture(picture);
    const QSize shown = View.ShownSize();
    // 1200 x 800 fits at 32.5%, the smaller of 390/1200 and 290/800, giving 390 x 260.
    ASSERT_EQ(shown, QSize(390, 260));
    const auto greenCopy = [](QSize size) {
        QImage copy(size, QImage::Format_RGB32);
        copy.fill(Qt::green);
        return copy;
    };
    // This viewport point lies in the fitted picture's left half, so it is red unless the green
    // copy is drawn.
    const QPoint leftHalf(100, 150);

    View.SetPicture(picture, greenCopy(shown));
    EXPECT_EQ(Shot().pixelColor(leftHalf), QColor(Qt::green));
    // A copy one pixel wider than the shown size is ignored and the view draws the picture itself.
    View.SetPicture(picture, greenCopy(shown + QSize(1, 0)));
    EXPECT_EQ(Shot().pixelColor(leftHalf), QColor(Qt::red));
    View.SetPicture(picture, greenCopy(shown));
    View.SetZoom(30);
    EXPECT_EQ(Shot().pixelColor(leftHalf), QColor(Qt::red));
}

TEST_F(ImageViewTest, EnlargedPictureIsDrawnFromItsVisiblePart)
{
    View.SetPicture(TwoHalves(40, 20));
    // At 1600% the 40 x 20 picture covers 640 x 320, so the viewport's middle falls in the blue
    // half when scrolled fully right and in the red half at the left.
    View.SetZoom(1600); // 640 x 320 shown
    View.horizontalScrollBar()->setValue(View.horizontalScrollBar()->maximum());
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(200, 150), QColor(Qt::blue));
    View.horizontalScrollBar()->setValue(0);
    EXPECT_EQ(Shot().pixelColor(200, 150), QColor(Qt::red));
}

TEST_F(ImageViewTest, RightClickShowsThePopupMenu)
{
    QMenu menu;
    menu.addAction("Fit");
    View.SetPopupMenu(&menu);
    bool shown = false;
    // The zero-delay close ends the menu once the event loop next runs, so a menu shown modally
    // cannot block the test.
    QObject::connect(&menu, &QMenu::aboutToShow, [&] {
        shown = true;
        QTimer::singleShot(0, &menu, &QMenu::close);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, {50, 50}, View.viewport()->mapToGlobal(QPoint(50, 50)));
    QCoreApplication::sendEvent(View.viewport(), &event);
    EXPECT_TRUE(shown);
}

} // namespace
