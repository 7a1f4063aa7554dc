// Every operation gives the same pixels whether it runs on one thread or is split over many.
#include "ProcessorColour.h"
#include "ProcessorGeometry.h"
#include "Resample.h"
#include "ProcessorTestPictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// Name and operation for one test case. The name becomes the test's suffix and is printed for the
// parameter; run turns the source into the result the two thread counts must agree on.
struct TOperation {
    std::string name;
    std::function<QImage(const QImage &)> run;
};

// gtest finds this overload by argument-dependent lookup and prints the operation's name instead
// of the struct's raw bytes.
void PrintTo(const TOperation &operation, std::ostream *out)
{
    *out << operation.name;
}

// An operation that works in place, as one that gives a new picture.
std::function<QImage(const QImage &)> InPlace(std::function<void(QImage &)> change)
{
    return [change](const QImage &source) {
        // Each run changes its own deep copy, so both runs start from identical pixels.
        QImage picture = source.copy();
        change(picture);
        return picture;
    };
}

std::function<QImage(const QImage &)> IntoTarget(std::function<void(const QImage &, QImage &)> make)
{
    return [make](const QImage &source) {
        // The target starts as a null picture, so the operation itself must give it a size and
        // format.
        QImage target;
        make(source, target);
        return target;
    };
}

class DeterminismTest : public testing::TestWithParam<TOperation> {};

TEST_P(DeterminismTest, OneThreadAndManyGiveTheSamePixels)
{
    // Both sides are prime, so no thread count above one divides the rows or columns evenly.
    // ARGB32 makes the alpha channel part of the comparison too.
    const QImage source = PhotoLikePicture(613, 487, QImage::Format_ARGB32);
    QImage alone, shared;
    {
        // The pool's cap holds only inside this block; the destructor puts back the previous count
        // before the second run.
        TThreadCount threads(1);
        alone = GetParam().run(source);
    }
    {
        TThreadCount threads(7);
        shared = GetParam().run(source);
    }
    // ASSERT stops here on a size mismatch, before pixel lists of different lengths are compared.
    ASSERT_EQ(alone.size(), shared.size());
    EXPECT_EQ(PixelsOf(alone), PixelsOf(shared));
}

// The last argument names each case after its operation, so every name must be unique and usable
// as a gtest name. Rotate30 takes the free-angle path rather than a quarter turn.
INSTANTIATE_TEST_SUITE_P(
    Operations, DeterminismTest,
    testing::Values(
        TOperation{"Brightness", InPlace([](QImage &p) { AdjustBrightness(p, 40); })},
        TOperation{"Contrast", InPlace([](QImage &p) { AdjustContrast(p, 35); })},
        TOperation{"HSL", InPlace([](QImage &p) { AdjustHSL(p, 77, -20, 15); })},
        TOperation{"FlipH", InPlace([](QImage &p) { FlipHorizontal(p); })},
        TOperation{"FlipV", InPlace([](QImage &p) { FlipVertical(p); })},
        TOperation{"Crop", IntoTarget([](const QImage &s, QImage &t) {
                       CropPicture(s, QRect(QPoint(13, 9), QPoint(600, 450)), t);
                   })},
        TOperation{"Rotate90", IntoTarget([](const QImage &s, QImage &t) { RotatePicture(s, 90, t); })},
        TOperation{"Rotate180", IntoTarget([](const QImage &s, QImage &t) { RotatePicture(s, 180, t); })},
        TOperation{"Rotate270", IntoTarget([](const QImage &s, QImage &t) { RotatePicture(s, 270, t); })},
        TOperation{"Rotate30", IntoTarget([](const QImage &s, QImage &t) { RotatePicture(s, 30, t); })},
        TOperation{"Bicubic", IntoTarget([](const QImage &s, QImage &t) {
                       Resample(s, {211, 150}, TResampleFilter::Bicubic, t);
                   })},
        TOperation{"Lanczos3", IntoTarget([](const QImage &s, QImage &t) {
                       Resample(s, {1000, 333}, TResampleFilter::Lanczos3, t);
                   })}),
    [](const testing::TestParamInfo<TOperation> &info) { return info.param.name; });

} // namespace
