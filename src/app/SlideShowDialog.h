#pragma once

// The slide show's options: the time each picture is shown, in seconds.

#include "CommonForm.h"

class IXMLIni;
class QSpinBox;

class TSlideShowDialog : public TCommonDialog {
    Q_OBJECT
public:
    static constexpr int MinimumTimeout = 1;
    static constexpr int MaximumTimeout = 100;
    static constexpr int DefaultTimeout = 10;

    explicit TSlideShowDialog(QWidget *parent = nullptr);

    // Holds whole seconds from 1 to 100 only: a keystroke that would leave the range is undone
    // and a value set from outside it is brought to the nearer bound.
    QSpinBox *edSlideShow;
};

// Offers the interval stored under "SlideShow" (10 when there is none), shows the dialog and, when
// OK closes it, stores the interval chosen; answers whether OK closed it. Without a settings
// store nothing is read or written.
bool RunSlideShowDialog(TSlideShowDialog &dialog, IXMLIni *settings);
