#pragma once

// The six pages of the adjust frame and every control on them. The frame wires the handlers;
// here they are only built and laid out.

#include <QString>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TGradientGauge;
class TLinkLabel;

// Page indexes of pgAdjust; the index page's links and the main window's adjust toolbar name
// pages by these numbers.
enum TAdjustPage { tsIndexPage = 0, tsBrightnessPage, tsColorPage, tsCropPage, tsRotatePage, tsResizePage };

// A gradient slider and the number box it is paired with; both carry the range as hint.
struct TSliderPair {
    TGradientGauge *pb;
    QSpinBox *ed;
};

struct TAdjustPages {
    QTabWidget *pgAdjust;

    // Index page: "Brightness and Contrast", "Color", "Crop", "Rotate and Flip", "Resize", each
    // with its page number as target.
    std::array<TLinkLabel *, 5> lbImg;

    // Brightness and colour pages.
    TSliderPair Brightness;
    TSliderPair Contrast;
    TSliderPair Hue;
    TSliderPair Saturation;
    TSliderPair Light;

    // Crop page.
    QSpinBox *edCropLeft;
    QSpinBox *edCropRight;
    QSpinBox *edCropTop;
    QSpinBox *edCropBottom;
    QPushButton *bnApplyCrop;
    QPushButton *bnCropRollBack;
    QLabel *lbCropOriginal;
    QLabel *lbCropNew;

    // Rotate page: the rotate links have the targets "0" (left) and "1" (right).
    TLinkLabel *lbRotateLeft;
    TLinkLabel *lbRotateRight;
    QSpinBox *edRotateDegree;
    TLinkLabel *lbFlipHorz;
    TLinkLabel *lbFlipVert;

    // Resize page.
    QRadioButton *rbResizeOriginalSize;
    QRadioButton *rbResizePredefined;
    QRadioButton *rbResizeCustom;
    QComboBox *cbPredefinedSize;
    QSpinBox *edResizeWidth;
    QSpinBox *edResizeHeight;
    QPushButton *bnResizeApply;
    QPushButton *bnResizeRollback;
    QLabel *lbResizeOriginal;
    QLabel *lbResizeNew;
};

// Builds pgAdjust with its pages inside parent. Every control is named as in the field above.
TAdjustPages MakeAdjustPages(QWidget *parent);
