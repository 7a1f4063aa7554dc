#pragma once

// The bases of the program's own windows and dialogs.

#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// What a modal window answers: the button that closed it.
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// The look of the program's windows: Tahoma 8 point on the button face, 386 × 273 pixels.
// A window closed by its close box or Esc answers mrCancel.
class TCommonForm : public QDialog {
    Q_OBJECT
public:
    explicit TCommonForm(QWidget *parent = nullptr);

    void reject() override;
};

// A dialog with "&OK" (the default button, Enter) and "&Cancel" (Esc) at the bottom right of a
// 365 × 205 client area; shown over its parent, in the parent's centre.
class TCommonDialog : public TCommonForm {
    Q_OBJECT
public:
    explicit TCommonDialog(QWidget *parent = nullptr);

protected:
    // A button of the dialog's size that ends it with the result; the caller places it.
    QPushButton *ResultButton(const QString &caption, TModalResult result);

    QVBoxLayout *Body;      // a derived dialog's own controls go here
    QHBoxLayout *ButtonRow; // the stretch, then bnOK and bnCancel
    QPushButton *bnOK;
    QPushButton *bnCancel;
};
