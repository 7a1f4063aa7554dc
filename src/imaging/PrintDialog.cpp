/*
 * Builds the print dialog: a QPrintPreviewWidget bound to the dialog's own printer, beside group
 * boxes for margins, placement, gamma and units. Current holds every setting, with lengths kept in
 * inches. Each widget's change handler writes into Current and calls SettingsChanged, which
 * refreshes the preview through the same PrintPicture call that OK uses. ShowSettings goes the
 * other way: it copies Current into the widgets in the chosen units with their signals blocked, so
 * it must run only after CreateSettingsPane has made the widgets.
 */
#include "PrintDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr double CentimetresPerInch = 2.54;
constexpr double MaximumMarginInches = 20;
constexpr double MaximumSizeInches = 100;
const char *const MaximumInches = "maximumInches";

// In the order of TPrintPosition and TPrintSize.
const QStringList PositionNames{"Top left", "Top", "Top right", "Left", "Center", "Right",
                                "Bottom left", "Bottom", "Bottom right"};
const QStringList SizeNames{"Normal", "Fit to page", "Stretch to page", "Specified size"};

QComboBox *ChoiceBox(const char *name, const QStringList &items)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

} // namespace

TPrintDialog::TPrintDialog(const QImage &picture, QWidget *parent)
    : QDialog(parent)
    , Picture(picture)
{
    setWindowTitle("Print");
    // The preview paints onto PrinterDevice, so its page size and any printer set-up chosen later
    // shape the preview just as they shape the print.
    Preview = new QPrintPreviewWidget(&PrinterDevice, this);
    Preview->setObjectName("Preview");
    Preview->setMinimumSize(360, 440);
    Preview->setZoomMode(QPrintPreviewWidget::FitInView);
    // Each repaint draws with the same routine as accept, using Current as it stands at that
    // moment.
    connect(Preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { PrintPicture(*printer, Picture, Current); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPrintDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPrintDialog::reject);

    auto *side = new QVBoxLayout;
    side->addWidget(CreateSettingsPane());
    side->addStretch();
    side->addWidget(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Preview, 1);
    layout->addLayout(side);
    // The widgets start from the default TPrintSettings and from TUnits::Inches.
    ShowSettings();
}

TPrintDialog::~TPrintDialog() = default;

QWidget *TPrintDialog::CreateSettingsPane()
{
    auto *pane = new QWidget;
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);

    auto *margins = new QGroupBox("Margins");
    auto *marginForm = new QFormLayout(margins);
    // Each lambda stores a length in inches into its own field of Current; LengthBox does the unit
    // conversion and the refresh.
    edLeft = LengthBox("edLeft", MaximumMarginInches, [this](double inches) { Current.Margins.setLeft(inches); });
    edTop = LengthBox("edTop", MaximumMarginInches, [this](double inches) { Current.Margins.setTop(inches); });
    edRight = LengthBox("edRight", MaximumMarginInches, [this](double inches) { Current.Margins.setRight(inches); });
    edBottom = LengthBox("edBottom", MaximumMarginInches, [this](double inches) { Current.Margins.setBottom(inches); });
    marginForm->addRow("Left:", edLeft);
    marginForm->addRow("Top:", edTop);
    marginForm->addRow("Right:", edRight);
    marginForm->addRow("Bottom:", edBottom);
    column->addWidget(margins);

    auto *placing = new QGroupBox("Position and size");
    auto *placingForm = new QFormLayout(placing);
    cbPosition = ChoiceBox("cbPosition", PositionNames);
    cbSize = ChoiceBox("cbSize", SizeNames);
    edWidth = LengthBox("edWidth", MaximumSizeInches, [this](double inches) { Current.SpecifiedSize.setWidth(inches); });
    edHeight = LengthBox("edHeight", MaximumSizeInches, [this](double inches) { Current.SpecifiedSize.setHeight(inches); });
    // The index is cast straight to the enum, so PositionNames and SizeNames must stay in the
    // enums' order.
    connect(cbPosition, &QComboBox::currentIndexChanged, this, [this](int index) {
        Current.Position = TPrintPosition(index);
        SettingsChanged();
    });
    connect(cbSize, &QComboBox::currentIndexChanged, this, [this](int index) {
        Current.Size = TPrintSize(index);
        SettingsChanged();
    });
    placingForm->addRow("Position:", cbPosition);
    placingForm->addRow("Size:", cbSize);
    placingForm->addRow("Width:", edWidth);
    placingForm->addRow("Height:", edHeight);
    column->addWidget(placing);

    auto *output = new QGroupBox("Output");
    auto *outputForm = new QFormLayout(output);
    edGamma = new QDoubleSpinBox;
    edGamma->setObjectName("edGamma");
    // Gamma has no unit, so it is not a LengthBox and keeps this range whatever the units are.
    edGamma->setRange(0.1, 10);
    edGamma->setSingleStep(0.1);
    connect(edGamma, &QDoubleSpinBox::valueChanged, this, [this](double gamma) {
        Current.Gamma = gamma;
        SettingsChanged();
    });
    cbUnits = ChoiceBox("cbUnits", {"Inches", "Centimeters"});
    // Changing units only redraws the widgets. Current stays in inches, so the preview needs no
    // update.
    connect(cbUnits, &QComboBox::currentIndexChanged, this, [this](int index) { SetUnits(TUnits(index)); });
    auto *setup = new QPushButton("Printer Setup...");
    setup->setObjectName("bnPrinterSetup");
    connect(setup, &QPushButton::clicked, this, &TPrintDialog::bnPrinterSetupClick);
    outputForm->addRow("Gamma:", edGamma);
    outputForm->addRow("Units:", cbUnits);
    outputForm->addRow(setup);
    column->addWidget(output);
    return pane;
}

QDoubleSpinBox *TPrintDialog::LengthBox(const char *name, double maximumInches, std::function<void(double)> store)
{
    auto *box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setDecimals(2);
    box->setSingleStep(0.1);
    // The limit is kept in inches on the box itself, so ShowSettings can rescale the range
    // whenever the units change.
    box->setProperty(MaximumInches, maximumInches);
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, store = std::move(store)](double value) {
        // Converts the shown value to inches: 5.08 in centimetres stores 2.0.
        store(value / UnitsPerInch());
        SettingsChanged();
    });
    return box;
}

double TPrintDialog::UnitsPerInch() const
{
    return Unit == TUnits::Centimetres ? CentimetresPerInch : 1;
}

void TPrintDialog::SetSettings(const TPrintSettings &settings)
{
    Current = settings;
    ShowSettings();
    SettingsChanged();
}

void TPrintDialog::SetUnits(TUnits units)
{
    Unit = units;
    ShowSettings();
}

void TPrintDialog::ShowSettings()
{
    const auto showLength = [this](QDoubleSpinBox *box, double inches) {
        // Blocking signals keeps the valueChanged handler from writing the two-decimal shown value
        // back into Current. It also stops the preview from being refreshed once per box.
        const QSignalBlocker quiet(box);
        // The range is set before the value so the value is not clamped to the old unit's range. A
        // 19-inch margin shown in centimetres is 48.26, which is past the inch range of 20.
        box->setRange(0, box->property(MaximumInches).toDouble() * UnitsPerInch());
        box->setValue(inches * UnitsPerInch());
    };
    showLength(edLeft, Current.Margins.left());
    showLength(edTop, Current.Margins.top());
    showLength(edRight, Current.Margins.right());
    showLength(edBottom, Current.Margins.bottom());
    showLength(edWidth, Current.SpecifiedSize.width());
    showLength(edHeight, Current.SpecifiedSize.height());
    const auto choose = [](QComboBox *box, int index) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(index);
    };
    choose(cbPosition, int(Current.Position));
    choose(cbSize, int(Current.Size));
    choose(cbUnits, int(Unit));
    const QSignalBlocker quiet(edGamma);
    edGamma->setValue(Current.Gamma);
    EnableSpecifiedSize();
}

void TPrintDialog::EnableSpecifiedSize()
{
    // Width and height matter only for TPrintSize::Specified, so they are editable only then.
    edWidth->setEnabled(Current.Size == TPrintSize::Specified);
    edHeight->setEnabled(Current.Size == TPrintSize::Specified);
}

void TPrintDialog::SettingsChanged()
{
    EnableSpecifiedSize();
    Preview->updatePreview();
}

void TPrintDialog::bnPrinterSetupClick()
{
    QPrintDialog setup(&PrinterDevice, this);
    // The set-up dialog edits PrinterDevice itself. On accept the preview is redrawn, because the
    // paper or orientation may have changed.
    if (setup.exec() == QDialog::Accepted)
        Preview->updatePreview();
}

void TPrintDialog::accept()
{
    // If PrintPicture throws EPictureError, QDialog::accept is not reached and the dialog stays
    // open.
    PrintPicture(PrinterDevice, Picture, Current);
    QDialog::accept();
}
