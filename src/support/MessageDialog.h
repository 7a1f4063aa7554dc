#pragma once

// The message dialog: a window built for one text, kind and set of buttons, shown modally.

#include "CommonForm.h"

#include <QFlags>
#include <QRect>
#include <QSize>

class QPushButton;

// The kind decides the window caption and the icon.
enum class TMessageKind {
    Attention = 0,   // "Attention", exclamation icon
    Error = 1,       // "Error", error icon
    Information = 2, // "Information", information icon
    Warning = 3,     // "Warning", question icon
    Custom = 4,      // no caption, no icon
};

// The buttons, in the order in which they are placed.
enum TMessageButton : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
Q_DECLARE_FLAGS(TMessageButtons, TMessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMessageButtons)

// Spacing of the dialog, derived from the average character size of its font.
struct TMessageMetrics {
    int HorzMargin;
    int VertMargin;
    int HorzSpacing;
    int VertSpacing;
    int ButtonWidth;
    int ButtonHeight;
    int ButtonSpacing;
};

TMessageMetrics MessageMetrics(QSize averageChar);

// Where everything stands in the client area.
struct TMessageLayout {
    QSize Client;
    QRect Icon;     // empty without an icon
    QRect Message;
    QRect FirstButton;
    int ButtonStep; // from the left of one button to the left of the next
};

TMessageLayout LayoutMessage(const TMessageMetrics &metrics, QSize textSize, bool hasIcon, int buttonCount);

class TMessageForm : public TCommonForm {
    Q_OBJECT
public:
    // owner: the window the dialog belongs to (the active window, when there is one).
    TMessageForm(const QString &text, TMessageKind kind, TMessageButtons buttons, QWidget *owner);

    QPushButton *DefaultButton() const { return Default; }
    QPushButton *CancelButton() const { return Cancel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *Default = nullptr;
    QPushButton *Cancel = nullptr;
};

// Shows a TMessageForm modally over the active window and answers the modal result of the button
// that closed it (mrCancel for the close box).
int ShowMessageDialog(const QString &text, TMessageKind kind, TMessageButtons buttons);
