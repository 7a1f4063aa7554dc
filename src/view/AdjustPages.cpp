/*
 * Builds the adjust tab widget and every control on it, without connecting any signal.
 * MakeAdjustPages creates the tab widget and calls the six page makers in a fixed order, and each
 * one stores its controls in the TAdjustPages it is handed. Each page maker keeps a TPageBuilder
 * on the stack. Its constructor adds the page as a cream-coloured tab, each Section call appends a
 * heading band and a grid, and its destructor closes the column with a stretch. Small helpers
 * create the controls already named and sized, so the struct's fields and the object names stay in
 * step.
 */
#include "AdjustPages.h"

#include "AdjustIcons.h"
#include "AdjustWidgets.h"
#include "GradientGauge.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Upper limit of the crop and resize number boxes; their lower limit is 0.
constexpr int MaximumPictureSide = 16384;
// Left and right margin of each section's grid, so the controls sit indented under the heading
// band.
constexpr int ControlIndent = 8;
// Every spin box made by NumberBox gets this fixed width, so the boxes line up across sections.
constexpr int NumberBoxWidth = 62;

// Sets the object name and hands back the same pointer with its own type, so a control can be
// created, named and stored in one expression.
template <typename Widget>
Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A page: a column of sections, each a heading band over its controls, then free space.
class TPageBuilder {
public:
    // The page gets its own palette with AdjustPageColor as Window, and autoFillBackground makes
    // that colour actually paint. The tab is added at once, so the tab index follows the order in
    // which builders are made.
    TPageBuilder(QTabWidget *pages, const char *name, const QString &caption)
        : Page(Named(new QWidget, name))
        , Column(new QVBoxLayout(Page))
    {
        Page->setAutoFillBackground(true);
        QPalette cream = Page->palette();
        cream.setColor(QPalette::Window, AdjustPageColor);
        Page->setPalette(cream);
        Column->setContentsMargins(0, 0, 0, 0);
        Column->setSpacing(6);
        pages->addTab(Page, caption);
    }
    // Runs when the page maker returns, so the stretch always comes after the last section and
    // pushes every section to the top. A Section call made after the builder is gone would have no
    // page to go to.
    ~TPageBuilder() { Column->addStretch(1); }

    // Controls are parented to this page widget, not to the grid, so they show on the page even
    // before the grid takes them.
    QWidget *Parent() const { return Page; }

    // A heading band followed by a grid for the section's controls.
    QGridLayout *Section(const QString &heading)
    {
        // The band comes first and the grid after it, so each section reads as heading over
        // controls. Sections stack in call order.
        Column->addWidget(new THeadingBand(heading, Page));
        auto *grid = new QGridLayout;
        // Top margin 2 keeps the controls close to their band, and bottom margin 6 separates them
        // from the next band.
        grid->setContentsMargins(ControlIndent, 2, ControlIndent, 6);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(6);
        Column->addLayout(grid);
        return grid;
    }

private:
    QWidget *Page;
    QVBoxLayout *Column;
};

// The range bounds both typing and the arrows. For example, a crop box with 0..16384 refuses -1.
QSpinBox *NumberBox(const char *name, int minimum, int maximum, QWidget *parent)
{
    auto *box = Named(new QSpinBox(parent), name);
    box->setRange(minimum, maximum);
    box->setFixedWidth(NumberBoxWidth);
    return box;
}

// All Apply and Rollback buttons share this fixed 75 x 25 size.
QPushButton *Button(const char *name, const QString &caption, QWidget *parent)
{
    auto *button = Named(new QPushButton(caption, parent), name);
    button->setFixedSize(75, 25);
    return button;
}

// Only WindowText is changed, so the label keeps the page background and shows red text.
QLabel *RedLabel(const char *name, QWidget *parent)
{
    auto *label = Named(new QLabel(parent), name);
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    return label;
}

// One slider's caption, object names, value range and gradient end colours. The label is passed
// through QObject::tr when the slider is built.
struct TSliderSpec {
    const char *label;
    const char *gaugeName;
    const char *boxName;
    int minimum;
    int maximum;
    QColor start;
    QColor end;
};

// The caption on one row, the slider and its number box on the next.
TSliderPair Slider(QGridLayout *grid, QWidget *parent, const TSliderSpec &slider)
{
    // The slider takes the next free rows, so sliders stack in call order. After one slider fills
    // rows r and r+1, rowCount is r+2 and the next caption goes there.
    const int row = grid->rowCount();
    // The hint shows the range, for example "-255..255" for Brightness. Both the gauge and the box
    // get the same text.
    const QString range = QStringLiteral("%1..%2").arg(slider.minimum).arg(slider.maximum);
    // The gauge and the box get the same limits but are not linked here. Keeping their values in
    // step is left to whoever wires the handlers.
    TSliderPair pair{Named(new TGradientGauge(slider.minimum, slider.maximum, slider.start, slider.end, parent), slider.gaugeName),
                     NumberBox(slider.boxName, slider.minimum, slider.maximum, parent)};
    pair.pb->setToolTip(range);
    pair.ed->setToolTip(range);
    // The caption spans columns 0 and 1, so it sits over both the gauge and its box.
    grid->addWidget(new QLabel(QObject::tr(slider.label), parent), row, 0, 1, 2);
    grid->addWidget(pair.pb, row + 1, 0);
    grid->addWidget(pair.ed, row + 1, 1, Qt::AlignLeft);
    // Column 2 is empty and takes all spare width, which keeps the gauge and its box packed at the
    // left.
    grid->setColumnStretch(2, 1);
    return pair;
}

// The target is the text LinkClick later reports, given here as a string.
TLinkLabel *Link(const char *name, TAdjustIcon icon, const QString &text, const QString &target, QWidget *parent)
{
    return Named(new TLinkLabel(AdjustIcon(icon), text, target, parent), name);
}

// "Original:" and "New:" with their size labels under the heading "Picture dimensions".
void PictureDimensions(TPageBuilder &page, QLabel *original, QLabel *changed)
{
    // This section is appended below whatever sections already exist, so the crop and resize pages
    // call it last to put the sizes at the bottom.
    QGridLayout *grid = page.Section(QObject::tr("Picture dimensions"));
    grid->addWidget(new QLabel(QObject::tr("Original:"), page.Parent()), 0, 0);
    grid->addWidget(original, 0, 1);
    grid->addWidget(new QLabel(QObject::tr("New:"), page.Parent()), 1, 0);
    grid->addWidget(changed, 1, 1);
    // Column 1 stretches, so the size labels can grow to the right without pushing the captions.
    grid->setColumnStretch(1, 1);
}

// Each link's target is its page's number as text, so a click can name the tab to switch to.
void MakeIndexPage(QTabWidget *pages, TAdjustPages &p)
{
    TPageBuilder page(pages, "tsIndex", QObject::tr("Index"));
    QGridLayout *grid = page.Section(QObject::tr("Edit using these tools"));
    struct TEntry {
        const char *name;
        TAdjustIcon icon;
        const char *text;
        TAdjustPage target;
    };
    // The order of the entries matches both the lbImg slots and the rows of the grid.
    static constexpr TEntry Entries[] = {
        {"lbImgBrightness", TAdjustIcon::Brightness, "Brightness and Contrast", tsBrightnessPage},
        {"lbImgColor", TAdjustIcon::Color, "Color", tsColorPage},
        {"lbImgCrop", TAdjustIcon::Crop, "Crop", tsCropPage},
        {"lbImgRotate", TAdjustIcon::Rotate, "Rotate and Flip", tsRotatePage},
        {"lbImgResize", TAdjustIcon::Resize, "Resize", tsResizePage},
    };
    // The loop bound is lbImg.size(), which is 5, and indexes Entries with it. Entries must
    // therefore keep at least as many elements as lbImg.
    for (std::size_t i = 0; i < p.lbImg.size(); ++i) {
        const TEntry &entry = Entries[i];
        // The enum value becomes the target text. For example, tsCropPage gives "3", which matches
        // the Crop tab's index because tabs are added in enum order.
        p.lbImg[i] = Link(entry.name, entry.icon, QObject::tr(entry.text), QString::number(entry.target), page.Parent());
        grid->addWidget(p.lbImg[i], int(i), 0);
    }
}

void MakeBrightnessPage(QTabWidget *pages, TAdjustPages &p)
{
    TPageBuilder page(pages, "tsBrightness", QObject::tr("Brightness"));
    QGridLayout *grid = page.Section(QObject::tr("Brightness and Contrast settings"));
    // Brightness runs from -255 to 255 and Contrast from -100 to 100. Each gauge starts at 0, the
    // middle of its bar.
    p.Brightness = Slider(grid, page.Parent(),
                          {"Brightness:", "pbBrightness", "edBrightness", -255, 255, Qt::black, Qt::white});
    p.Contrast = Slider(grid, page.Parent(), {"Contrast:", "pbContrast", "edContrast", -100, 100, Qt::black, Qt::white});
}

void MakeColorPage(QTabWidget *pages, TAdjustPages &p)
{
    TPageBuilder page(pages, "tsColor", QObject::tr("Color"));
    QGridLayout *grid = page.Section(QObject::tr("Hue and Saturation settings"));
    // Hue runs from -180 to 180 and shades cyan to yellow. Saturation starts from grey.
    p.Hue = Slider(grid, page.Parent(), {"Hue:", "pbHue", "edHue", -180, 180, Qt::cyan, Qt::yellow});
    p.Saturation = Slider(grid, page.Parent(),
                          {"Saturation:", "pbSaturation", "edSaturation", -100, 100, QColor(192, 192, 192), Qt::blue});
    p.Light = Slider(grid, page.Parent(), {"Light:", "pbLight", "edLight", -100, 100, Qt::black, Qt::white});
}

void MakeCropPage(QTabWidget *pages, TAdjustPages &p)
{
    TPageBuilder page(pages, "tsCrop", QObject::tr("Crop"));
    QWidget *parent = page.Parent();
    QGridLayout *grid = page.Section(QObject::tr("Crop handles"));
    // The four crop boxes are made first so that the table below can place them.
    p.edCropLeft = NumberBox("edCropLeft", 0, MaximumPictureSide, parent);
    p.edCropRight = NumberBox("edCropRight", 0, MaximumPictureSide, parent);
    p.edCropTop = NumberBox("edCropTop", 0, MaximumPictureSide, parent);
    p.edCropBottom = NumberBox("edCropBottom", 0, MaximumPictureSide, parent);
    // The table's order gives the rows: Left 0, Right 1, Top 2 and Bottom 3. Each row has its
    // caption, its box and "pixels" in columns 0 to 2.
    const std::pair<const char *, QSpinBox *> boxes[] = {
        {"Left:", p.edCropLeft}, {"Right:", p.edCropRight}, {"Top:", p.edCropTop}, {"Bottom:", p.edCropBottom}};
    int row = 0;
    for (const auto &[caption, box] : boxes) {
        grid->addWidget(new QLabel(QObject::tr(caption), parent), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(QObject::tr("pixels"), parent), row, 2);
        ++row;
    }
    p.bnApplyCrop = Button("bnApplyCrop", QObject::tr("&Apply"), parent);
    p.bnCropRollBack = Button("bnCropRollBack", QObject::tr("&Rollback"), parent);
    // Rollback starts disabled, so it cannot be pressed before anything has been applied on this
    // page.
    p.bnCropRollBack->setEnabled(false);
    // Apply and Rollback share column 3, next to the Left and Right rows. The stretch of column 3
    // with right alignment pushes them to the page's right edge.
    grid->addWidget(p.bnApplyCrop, 0, 3, Qt::AlignRight);
    grid->addWidget(p.bnCropRollBack, 1, 3, Qt::AlignRight);
    grid->setColumnStretch(3, 1);

    // The original size is in default text colour and the new size is in red. Both labels start
    // empty.
    p.lbCropOriginal = Named(new QLabel(parent), "lbCropOriginal");
    p.lbCropNew = RedLabel("lbCropNew", parent);
    PictureDimensions(page, p.lbCropOriginal, p.lbCropNew);
}

void MakeRotatePage(QTabWidget *pages, TAdjustPages &p)
{
    TPageBuilder page(pages, "tsRotate", QObject::tr("Rotate"));
    QWidget *parent = page.Parent();
    QGridLayout *rotate = page.Section(QObject::tr("Rotate"));
    // The rotate links carry the targets "0" and "1" instead of page numbers.
    p.lbRotateLeft = Link("lbRotateLeft", TAdjustIcon::RotateLeft, QObject::tr("Rotate left"), QStringLiteral("0"), parent);
    p.lbRotateRight =
        Link("lbRotateRight", TAdjustIcon::RotateRight, QObject::tr("Rotate right"), QStringLiteral("1"), parent);
    // Each link spans all three columns of the degree row below, so its text is not squeezed into
    // the icon column.
    rotate->addWidget(p.lbRotateLeft, 0, 0, 1, 3);
    rotate->addWidget(p.lbRotateRight, 1, 0, 1, 3);
    auto *degreeIcon = new QLabel(parent);
    // The degree row's icon is a plain label drawn at AdjustIconSize, the same size the links use,
    // so the icons line up.
    degreeIcon->setPixmap(AdjustIcon(TAdjustIcon::ByDegree).pixmap(AdjustIconSize));
    // The degree box accepts 0 to 360.
    p.edRotateDegree = NumberBox("edRotateDegree", 0, 360, parent);
    rotate->addWidget(degreeIcon, 2, 0);
    rotate->addWidget(new QLabel(QObject::tr("By degree:"), parent), 2, 1);
    rotate->addWidget(p.edRotateDegree, 2, 2, Qt::AlignLeft);
    rotate->setColumnStretch(2, 1);

    QGridLayout *flip = page.Section(QObject::tr("Flip"));
    // The flip links have an empty target. TLinkLabel then shows "#" as its href and emits an
    // empty string when clicked.
    p.lbFlipHorz = Link("lbFlipHorz", TAdjustIcon::FlipHorizontal, QObject::tr("Flip horizontal"), QString(), parent);
    p.lbFlipVert = Link("lbFlipVert", TAdjustIcon::FlipVertical, QObject::tr("Flip vertical"), QString(), parent);
    flip->addWidget(p.lbFlipHorz, 0, 0);
    flip->addWidget(p.lbFlipVert, 1, 0);
}

void MakeResizePage(QTabWidget *pages, TAdjustPages &p)
{
    TPageBuilder page(pages, "tsResize", QObject::tr("Resize"));
    QWidget *parent = page.Parent();
    QGridLayout *grid = page.Section(QObject::tr("Resize settings"));
    // The three radio buttons share the same parent, so Qt's auto-exclusivity lets only one of
    // them be checked at a time.
    p.rbResizeOriginalSize = Named(new QRadioButton(QObject::tr("Original size"), parent), "rbResizeOriginalSize");
    p.rbResizePredefined = Named(new QRadioButton(QObject::tr("Predefined width x height:"), parent), "rbResizePredefined");
    p.rbResizeCustom = Named(new QRadioButton(QObject::tr("Custom width x height"), parent), "rbResizeCustom");
    // Original size is the one checked at the start.
    p.rbResizeOriginalSize->setChecked(true);
    // The combo box is created empty here.
    p.cbPredefinedSize = Named(new QComboBox(parent), "cbPredefinedSize");
    p.edResizeWidth = NumberBox("edResizeWidth", 0, MaximumPictureSide, parent);
    p.edResizeHeight = NumberBox("edResizeHeight", 0, MaximumPictureSide, parent);

    // The width and height boxes sit in one row, joined by "x". The trailing stretch keeps them at
    // the left.
    auto *customSize = new QHBoxLayout;
    customSize->addWidget(p.edResizeWidth);
    customSize->addWidget(new QLabel(QObject::tr("x"), parent));
    customSize->addWidget(p.edResizeHeight);
    customSize->addStretch(1);
    auto *buttons = new QHBoxLayout;
    p.bnResizeApply = Button("bnResizeApply", QObject::tr("&Apply"), parent);
    p.bnResizeRollback = Button("bnResizeRollback", QObject::tr("&Rollback"), parent);
    // Rollback starts disabled, as on the crop page.
    p.bnResizeRollback->setEnabled(false);
    buttons->addStretch(1);
    buttons->addWidget(p.bnResizeApply);
    buttons->addWidget(p.bnResizeRollback);

    // The radio buttons span columns 0 and 1. The combo box and the custom-size row sit in column
    // 1 only, so they appear indented under their radio button.
    grid->addWidget(p.rbResizeOriginalSize, 0, 0, 1, 2);
    grid->addWidget(p.rbResizePredefined, 1, 0, 1, 2);
    grid->addWidget(p.cbPredefinedSize, 2, 1);
    grid->addWidget(p.rbResizeCustom, 3, 0, 1, 2);
    grid->addLayout(customSize, 4, 1);
    grid->addLayout(buttons, 5, 0, 1, 2);
    // Column 0 is at least 12 pixels wide even though nothing sits in it alone. That width is the
    // indent of the combo box and the custom-size row.
    grid->setColumnMinimumWidth(0, 12);
    grid->setColumnStretch(1, 1);

    p.lbResizeOriginal = Named(new QLabel(parent), "lbResizeOriginal");
    p.lbResizeNew = RedLabel("lbResizeNew", parent);
    PictureDimensions(page, p.lbResizeOriginal, p.lbResizeNew);
}

} // namespace

// `p{}` sets every pointer to null before the page makers fill the fields.
TAdjustPages MakeAdjustPages(QWidget *parent)
{
    TAdjustPages p{};
    p.pgAdjust = Named(new QTabWidget(parent), "pgAdjust");
    // The call order fixes the tab indexes 0 to 5, which must match TAdjustPage and the index
    // page's link targets. Reordering these calls breaks both.
    MakeIndexPage(p.pgAdjust, p);
    MakeBrightnessPage(p.pgAdjust, p);
    MakeColorPage(p.pgAdjust, p);
    MakeCropPage(p.pgAdjust, p);
    MakeRotatePage(p.pgAdjust, p);
    MakeResizePage(p.pgAdjust, p);
    // The struct only holds pointers; the widgets belong to parent through the tab widget.
    return p;
}
