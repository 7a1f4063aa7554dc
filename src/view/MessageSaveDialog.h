#pragma once

// The question asked before a changed picture is left: "&Save", "Save &as", "Do&n't save" or
// "&Cancel". Closing the window counts as "&Cancel".

#include "CommonForm.h"

class QPushButton;

class TMessageSaveDialog : public TCommonDialog {
    Q_OBJECT
public:
    // The modal results of the two buttons between "&Save" (mrOk) and "&Cancel" (mrCancel).
    static constexpr TModalResult mrSaveAs = mrYes;
    static constexpr TModalResult mrDontSave = mrNo;

    explicit TMessageSaveDialog(QWidget *parent = nullptr);

private:
    QPushButton *ElPopupButton1; // "Save &as"
    QPushButton *ElPopupButton2; // "Do&n't save"
};
