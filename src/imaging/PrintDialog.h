#pragma once

// The "Print" dialog: a live preview of the picture on the page, its margins, position and size,
// gamma, the printer's own set-up and the units lengths are shown in. OK prints, Cancel closes.

#include "PrintLayout.h"

#include <QDialog>
#include <QImage>
#include <QPrinter>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QPrintPreviewWidget;

class TPrintDialog : public QDialog {
    Q_OBJECT
public:
    enum class TUnits { Inches, Centimetres };

    explicit TPrintDialog(const QImage &picture, QWidget *parent = nullptr);
    ~TPrintDialog() override;

    TPrintSettings Settings() const { return Current; }
    void SetSettings(const TPrintSettings &settings);
    TUnits Units() const { return Unit; }
    void SetUnits(TUnits units);
    QPrinter &Printer() { return PrinterDevice; }

    // Prints, then closes.
    void accept() override;

private:
    QImage Picture;
    QPrinter PrinterDevice{QPrinter::HighResolution};
    TPrintSettings Current;
    TUnits Unit = TUnits::Inches;

    QPrintPreviewWidget *Preview;
    QDoubleSpinBox *edLeft;
    QDoubleSpinBox *edTop;
    QDoubleSpinBox *edRight;
    QDoubleSpinBox *edBottom;
    QComboBox *cbPosition;
    QComboBox *cbSize;
    QDoubleSpinBox *edWidth;
    QDoubleSpinBox *edHeight;
    QDoubleSpinBox *edGamma;
    QComboBox *cbUnits;

    QWidget *CreateSettingsPane();
    QDoubleSpinBox *LengthBox(const char *name, double maximumInches, std::function<void(double inches)> store);
    double UnitsPerInch() const;
    void ShowSettings();
    void EnableSpecifiedSize();
    void SettingsChanged();
    void bnPrinterSetupClick();
};
