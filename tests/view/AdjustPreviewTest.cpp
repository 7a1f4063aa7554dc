#include "AdjustPreview.h"

#include "ProcessorGeometry.h"

#include <gtest/gtest.h>

namespace {

// Every pixel different, so that any turn, flip or cut shows.
QImage DistinctPixels(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 5, y * 7, (x * y) % 256));
    return picture;
}

// The kinds applied to a copy of the picture in kind order.
QImage Adjusted(const QImage &picture, TAdjustKinds kinds, const TAdjustParameters &parameters)
{
    QImage result = picture.copy();
    ApplyAdjustments(result, kinds, parameters);
    return result;
}

class AdjustPreviewTest : public testing::Test {
protected:
    const QImage Base = DistinctPixels(40, 20);
    TAdjustPreview Preview;
    TAdjustParameters Parameters;

    void SetUp() override
    {
        Parameters.LoadedSize = Base.size();
        Preview.NewPicture(Base);
    }

    void Change(TAdjustKind kind)
    {
        Preview.Schedule(kind);
        ASSERT_TRUE(Preview.Update(Parameters));
    }
};

TEST_F(AdjustPreviewTest, NothingPendingChangesNothing)
{
    EXPECT_FALSE(Preview.Update(Parameters));
    EXPECT_EQ(Preview.Shown(), Base);
    EXPECT_TRUE(Preview.Modified().IsEmpty());
}

TEST_F(AdjustPreviewTest, TheKindEditedNextIsAppliedOnTopOfTheCache)
{
    Parameters.Brightness = 50;
    Change(TAdjustKind::Brightness);
    EXPECT_TRUE(Preview.Cached().IsEmpty());
    EXPECT_EQ(Preview.Modified(), TAdjustKinds{TAdjustKind::Brightness});

    Parameters.Contrast = 20;
    Change(TAdjustKind::Contrast);
    EXPECT_EQ(Preview.Cached(), TAdjustKinds{TAdjustKind::Brightness});
    EXPECT_EQ(Preview.Modified(), (TAdjustKinds{TAdjustKind::Brightness, TAdjustKind::Contrast}));
    EXPECT_EQ(Preview.Cache(), Adjusted(Base, {TAdjustKind::Brightness}, Parameters));
    EXPECT_EQ(Preview.Shown(), Adjusted(Base, {TAdjustKind::Brightness, TAdjustKind::Contrast}, Parameters));
}

TEST_F(AdjustPreviewTest, EditingTheSameKindAgainKeepsTheCacheAsItIs)
{
    Parameters.Brightness = 50;
    Change(TAdjustKind::Brightness);
    Parameters.Contrast = 20;
    Change(TAdjustKind::Contrast);
    const uchar *cached = Preview.Cache().constBits();

    Parameters.Contrast = -30;
    Change(TAdjustKind::Contrast);
    EXPECT_EQ(Preview.Cache().constBits(), cached) << "the cache was computed again";
    EXPECT_EQ(Preview.Shown(), Adjusted(Base, {TAdjustKind::Brightness, TAdjustKind::Contrast}, Parameters));
}

TEST_F(AdjustPreviewTest, AKindBackToNeutralLeavesThePictureAsLoaded)
{
    Parameters.Brightness = 50;
    Change(TAdjustKind::Brightness);
    Parameters.Brightness = 0;
    Change(TAdjustKind::Brightness);
    EXPECT_TRUE(Preview.Modified().IsEmpty());
    EXPECT_EQ(Preview.Shown().constBits(), Base.constBits()) << "the picture as loaded is shown, not a copy";
}

// A crop applied after a rotation cuts the turned picture; once the rotation changes, the cache
// is rebuilt in kind order and the same crop cuts the picture before it is turned.
TEST_F(AdjustPreviewTest, ACacheThatCannotFollowIsRebuiltInKindOrder)
{
    Parameters.RotateAngle = 90;
    Change(TAdjustKind::Rotate);
    Parameters.CropLeft = 2;
    Parameters.CropTop = 3;
    Parameters.CropRight = 11;
    Parameters.CropBottom = 7;
    Change(TAdjustKind::Crop);
    EXPECT_EQ(Preview.Cached(), TAdjustKinds{TAdjustKind::Rotate});
    QImage turned, expected;
    RotatePicture(Base, 90, turned);
    CropPicture(turned, QRect(QPoint(2, 3), QPoint(11, 7)), expected);
    EXPECT_EQ(Preview.Shown(), expected);

    Parameters.RotateAngle = 180;
    Change(TAdjustKind::Rotate);
    EXPECT_EQ(Preview.Cached(), TAdjustKinds{TAdjustKind::Crop});
    EXPECT_EQ(Preview.Modified(), (TAdjustKinds{TAdjustKind::Crop, TAdjustKind::Rotate}));
    EXPECT_EQ(Preview.Shown(), Adjusted(Base, {TAdjustKind::Crop, TAdjustKind::Rotate}, Parameters));
}

TEST_F(AdjustPreviewTest, AKindThatStoppedCountingLeavesTheCache)
{
    Parameters.FlipHorizontal = true;
    Change(TAdjustKind::FlipH);
    Parameters.Brightness = 20;
    Change(TAdjustKind::Brightness);
    EXPECT_EQ(Preview.Cached(), TAdjustKinds{TAdjustKind::FlipH});

    Parameters.FlipHorizontal = false;
    Change(TAdjustKind::FlipH);
    Parameters.Brightness = 30;
    Change(TAdjustKind::Brightness);
    EXPECT_TRUE(Preview.Cached().IsEmpty());
    EXPECT_EQ(Preview.Modified(), TAdjustKinds{TAdjustKind::Brightness});
    EXPECT_EQ(Preview.Shown(), Adjusted(Base, {TAdjustKind::Brightness}, Parameters));
}

// The view holds the picture last shown; the next preview but one writes over the buffer the
// view has let go of instead of taking a new one.
TEST_F(AdjustPreviewTest, APreviewReusesTheBufferTheViewLetGoOf)
{
    QImage view;
    Parameters.Brightness = 10;
    Change(TAdjustKind::Brightness);
    view = Preview.Shown();
    const uchar *first = view.constBits();
    Parameters.Brightness = 20;
    Change(TAdjustKind::Brightness);
    view = Preview.Shown();
    EXPECT_NE(view.constBits(), first) << "the buffer the view showed was written over";
    Parameters.Brightness = 30;
    Change(TAdjustKind::Brightness);
    EXPECT_EQ(Preview.Shown().constBits(), first);
    EXPECT_EQ(Preview.Shown(), Adjusted(Base, {TAdjustKind::Brightness}, Parameters));
}

// Asked for a screen size, a colour preview shrinks what it shows to it; without one, or when
// the last kind moves pixels around, there is no shrunk copy.
TEST_F(AdjustPreviewTest, ShrinksWhatItShowsForTheScreenWhenAsked)
{
    Parameters.Brightness = 50;
    Preview.Schedule(TAdjustKind::Brightness);
    ASSERT_TRUE(Preview.Update(Parameters, QSize(10, 5)));
    ASSERT_EQ(Preview.ShownShrunk().size(), QSize(10, 5));
    int red = 0; // of the top-left block of 4 x 4
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            red += qRed(Preview.Shown().pixel(x, y));
    EXPECT_EQ(qRed(Preview.ShownShrunk().pixel(0, 0)), (red + 8) / 16);

    Parameters.Brightness = 60;
    Change(TAdjustKind::Brightness);
    EXPECT_TRUE(Preview.ShownShrunk().isNull());

    Parameters.FlipHorizontal = true;
    Preview.Schedule(TAdjustKind::FlipH);
    ASSERT_TRUE(Preview.Update(Parameters, QSize(10, 5)));
    EXPECT_TRUE(Preview.ShownShrunk().isNull());
}

TEST_F(AdjustPreviewTest, ANewPictureStartsUnchanged)
{
    Parameters.Brightness = 50;
    Change(TAdjustKind::Brightness);
    Preview.Schedule(TAdjustKind::Contrast);
    const QImage next = DistinctPixels(8, 8);
    Preview.NewPicture(next);
    EXPECT_TRUE(Preview.Pending().IsEmpty());
    EXPECT_TRUE(Preview.Modified().IsEmpty());
    EXPECT_EQ(Preview.BasePicture(), next);
    EXPECT_EQ(Preview.Shown(), next);
}

} // namespace
