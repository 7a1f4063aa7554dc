/*
 * Prints solid red pictures to a US Letter PDF with PrintPicture, renders the first page with
 * pdftoppm and measures, in inches, where the red ink lands against the expected layout. The
 * layout cases cover each TPrintSize with several positions and margins, and another test checks
 * GammaCorrected on two pixels. The dialog tests find TPrintDialog's widgets by object name and
 * check the defaults, unit conversion, which fields are enabled, the live preview, and that OK
 * prints while Cancel does not. The rendering tests need pdftoppm on the PATH.
 */
#include "PrintDialog.h"
#include "PrintLayout.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// At 50 dpi one rendered pixel is 0.02 in, which sets the precision of every measurement.
constexpr int RenderDpi = 50;
// A strong red, so InkBounds can tell picture pixels from white paper and grey widget areas.
const QColor Ink(200, 0, 0);

QImage Solid(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Ink);
    return picture;
}

void UseLetterPdf(QPrinter &printer, const QString &file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
}

// The bounds of the reddish pixels, in pixels of the image.
QRect InkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // White, grey and black all have red minus green near 0; Ink gives 200.
            if (c.red() - c.green() > 100)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

// The first page of the PDF file rendered at RenderDpi.
QImage RenderPdf(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable("pdftoppm");
    EXPECT_FALSE(tool.isEmpty()) << "pdftoppm (poppler-utils) is needed";
    QProcess render;
    // With -singlefile the page is written as pdf + "-page.png", which is loaded below.
    render.start(tool, {"-r", QString::number(RenderDpi), "-png", "-singlefile", pdf, pdf + "-page"});
    EXPECT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    return QImage(pdf + "-page.png");
}

// Where the picture was printed, in inches.
QRectF PrintedInches(const QString &pdf)
{
    const QImage page = RenderPdf(pdf);
    // 8.5 x 11 in at 50 dpi is 425 x 550 pixels.
    EXPECT_EQ(page.size(), QSize(425, 550)); // letter paper at 50 dpi
    const QRect bounds = InkBounds(page);
    return {bounds.x() / double(RenderDpi), bounds.y() / double(RenderDpi), bounds.width() / double(RenderDpi),
            bounds.height() / double(RenderDpi)};
}

void ExpectNear(const QRectF &actual, const QRectF &expected)
{
    // 1.5 rendered pixels, 0.03 in, allows for rounding at both edges of the ink.
    constexpr double tolerance = 1.5 / RenderDpi;
    EXPECT_NEAR(actual.left(), expected.left(), tolerance) << "left";
    EXPECT_NEAR(actual.top(), expected.top(), tolerance) << "top";
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << "height";
}

struct TPrintCase {
    const char *name;
    TPrintSettings settings;
    QSize picture;
    QRectF inches; // on letter paper, 8.5 x 11 in
};

// Defaults are one-inch margins on every side and a 6 x 4 in specified size; QMarginsF takes left,
// top, right, bottom.
TPrintSettings With(TPrintSize size, TPrintPosition position, QMarginsF margins = {1, 1, 1, 1},
                    QSizeF specified = {6, 4})
{
    TPrintSettings settings;
    settings.Size = size;
    settings.Position = position;
    settings.Margins = margins;
    settings.SpecifiedSize = specified;
    return settings;
}

class PrintToPdfTest : public testing::TestWithParam<TPrintCase> {
protected:
    QTemporaryDir Folder;
};

TEST_P(PrintToPdfTest, PictureSitsInsideTheMarginsAtTheChosenSize)
{
    const TPrintCase &print = GetParam();
    const QString pdf = Folder.filePath("page.pdf");
    QPrinter printer(QPrinter::HighResolution);
    UseLetterPdf(printer, pdf);

    PrintPicture(printer, Solid(print.picture.width(), print.picture.height()), print.settings);

    ExpectNear(PrintedInches(pdf), print.inches);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PrintToPdfTest,
    testing::Values(
        TPrintCase{"SpecifiedTopLeft", With(TPrintSize::Specified, TPrintPosition::TopLeft), {600, 400}, {1, 1, 6, 4}},
        TPrintCase{"SpecifiedCentre", With(TPrintSize::Specified, TPrintPosition::Centre), {300, 300}, {1.25, 3.5, 6, 4}},
        TPrintCase{"FitToPage", With(TPrintSize::FitToPage, TPrintPosition::Centre), {600, 400},
                   {1, 1 + (9 - 6.5 / 1.5) / 2, 6.5, 6.5 / 1.5}},
        TPrintCase{"StretchToPage", With(TPrintSize::StretchToPage, TPrintPosition::Centre), {600, 400}, {1, 1, 6.5, 9}},
        TPrintCase{"NormalAt96Dpi", With(TPrintSize::Normal, TPrintPosition::BottomRight), {192, 96}, {5.5, 9, 2, 1}},
        TPrintCase{"OtherMargins",
                   With(TPrintSize::Specified, TPrintPosition::BottomLeft, {2, 1.5, 0.5, 0.5}, {3, 2}), {64, 64},
                   {2, 8.5, 3, 2}}),
    [](const testing::TestParamInfo<TPrintCase> &info) { return info.param.name; });

TEST(GammaCorrectedTest, RaisesChannelsAndKeepsAlpha)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(128, 0, 255, 255));
    picture.setPixel(1, 0, qRgba(64, 64, 64, 100));

    const QImage brighter = GammaCorrected(picture, 2.2);
    // 186 is 255 · (128 / 255)^(1 / 2.2) ≈ 186.4 rounded down; 0 and 255 stay put, and gamma 1
    // leaves the pixel as it was.
    EXPECT_EQ(brighter.pixel(0, 0), qRgba(186, 0, 255, 255));
    EXPECT_EQ(qAlpha(brighter.pixel(1, 0)), 100);
    EXPECT_EQ(GammaCorrected(picture, 1).pixel(0, 0), picture.pixel(0, 0));
}

class PrintDialogTest : public testing::Test {
protected:
    QTemporaryDir Folder;
    // Every dialog test starts from a fresh dialog holding a 600 x 400 picture.
    TPrintDialog Dialog{Solid(600, 400)};

    // Looks up a child widget by object name, reporting the name when it is missing.
    template <typename T> T *Child(const char *name)
    {
        T *child = Dialog.findChild<T *>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QPushButton *Button(QDialogButtonBox::StandardButton which)
    {
        return Dialog.findChild<QDialogButtonBox *>()->button(which);
    }
};

TEST_F(PrintDialogTest, StartsWithInchMarginsAndASixByFourSpecifiedSize)
{
    EXPECT_EQ(Dialog.windowTitle(), "Print");
    // A fresh dialog's settings equal a default TPrintSettings.
    EXPECT_EQ(Dialog.Settings(), TPrintSettings{});
    for (const char *margin : {"edLeft", "edTop", "edRight", "edBottom"})
        EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(margin)->value(), 1) << margin;
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("edWidth")->value(), 6);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("edHeight")->value(), 4);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("edGamma")->value(), 1);
    EXPECT_EQ(Child<QComboBox>("cbUnits")->currentText(), "Inches");
    QStringList sizes;
    for (int i = 0; i < Child<QComboBox>("cbSize")->count(); ++i)
        sizes << Child<QComboBox>("cbSize")->itemText(i);
    EXPECT_EQ(sizes, QStringList({"Normal", "Fit to page", "Stretch to page", "Specified size"}));
    EXPECT_NE(Child<QPushButton>("bnPrinterSetup"), nullptr);
}

TEST_F(PrintDialogTest, CentimetresShowTheSameLengths)
{
    // Index 1 is centimetres; the fields show the stored inches converted, so 1 in reads 2.54 and
    // 6 in reads 15.24.
    Child<QComboBox>("cbUnits")->setCurrentIndex(1);
    EXPECT_EQ(Dialog.Units(), TPrintDialog::TUnits::Centimetres);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("edLeft")->value(), 2.54);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("edWidth")->value(), 15.24);

    Child<QDoubleSpinBox>("edTop")->setValue(5.08);
    // Entering 5.08 cm stores 2 in, and the other margins are untouched.
    EXPECT_NEAR(Dialog.Settings().Margins.top(), 2, 1e-12);
    EXPECT_NEAR(Dialog.Settings().Margins.left(), 1, 1e-12);
}

TEST_F(PrintDialogTest, WidthAndHeightApplyOnlyToASpecifiedSize)
{
    // The combo index is the TPrintSize value itself.
    Child<QComboBox>("cbSize")->setCurrentIndex(int(TPrintSize::StretchToPage));
    EXPECT_EQ(Dialog.Settings().Size, TPrintSize::StretchToPage);
    EXPECT_FALSE(Child<QDoubleSpinBox>("edWidth")->isEnabled());
    Child<QComboBox>("cbSize")->setCurrentIndex(int(TPrintSize::Specified));
    EXPECT_TRUE(Child<QDoubleSpinBox>("edHeight")->isEnabled());
}

TEST_F(PrintDialogTest, PreviewFollowsTheSettings)
{
    Dialog.resize(800, 600);
    Dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
    auto *preview = Child<QPrintPreviewWidget>("Preview");
    Child<QComboBox>("cbSize")->setCurrentIndex(int(TPrintSize::Specified));
    // The preview is grabbed as an image and its red width measured; the specified 6 in must come
    // out narrower than the 6.5 in stretch.
    const qint64 small = InkBounds(preview->grab().toImage()).width();
    Child<QComboBox>("cbSize")->setCurrentIndex(int(TPrintSize::StretchToPage));
    const qint64 large = InkBounds(preview->grab().toImage()).width();
    EXPECT_GT(small, 0);
    EXPECT_GT(large, small);
    EXPECT_EQ(preview->pageCount(), 1);
}

TEST_F(PrintDialogTest, OkPrintsWithTheSettings)
{
    const QString pdf = Folder.filePath("ok.pdf");
    // The dialog's own printer is pointed at a PDF so pressing OK leaves a file to measure.
    UseLetterPdf(Dialog.Printer(), pdf);
    Child<QComboBox>("cbSize")->setCurrentIndex(int(TPrintSize::Specified));
    Child<QComboBox>("cbPosition")->setCurrentIndex(int(TPrintPosition::TopLeft));

    Button(QDialogButtonBox::Ok)->click();

    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    // Default margins and the default 6 x 4 size, placed top left.
    ExpectNear(PrintedInches(pdf), {1, 1, 6, 4});
}

TEST_F(PrintDialogTest, CancelPrintsNothing)
{
    const QString pdf = Folder.filePath("cancel.pdf");
    UseLetterPdf(Dialog.Printer(), pdf);
    Button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(Dialog.result(), QDialog::Rejected);
    // Rejecting must not write the PDF at all.
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
