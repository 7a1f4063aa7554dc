/*
 * Gives every form a Tahoma 8 point face on the button colour, and the common dialog a body layout
 * above a right-aligned OK and Cancel row. Each button ends the dialog with its own modal result,
 * which exec returns.
 */
#include "CommonForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *DialogButton(const QString &caption, TModalResult result, QDialog *dialog)
{
    auto *button = new QPushButton(caption, dialog);
    button->setFixedSize(75, 25);
    // done ends the modal loop, so exec answers this button's result.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    return button;
}

} // namespace

TCommonForm::TCommonForm(QWidget *parent)
    : QDialog(parent)
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    resize(386, 273);
}

void TCommonForm::reject()
{
    // Escape and the close button go through reject, so they too give mrCancel.
    done(mrCancel);
}

TCommonDialog::TCommonDialog(QWidget *parent)
    : TCommonForm(parent)
    , Body(new QVBoxLayout)
    , ButtonRow(new QHBoxLayout)
    , bnOK(DialogButton(tr("&OK"), mrOk, this))
    , bnCancel(DialogButton(tr("&Cancel"), mrCancel, this))
{
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    bnOK->setDefault(true);

    // The buttons stand 4 pixels above the bottom and 6 from the right, 5 apart.
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(8, 8, 6, 4);
    frame->addLayout(Body, 1);
    frame->addLayout(ButtonRow);
    ButtonRow->setSpacing(5);
    // The stretch pushes OK and Cancel to the right.
    ButtonRow->addStretch(1);
    ButtonRow->addWidget(bnOK);
    ButtonRow->addWidget(bnCancel);
    resize(365, 205);
}

QPushButton *TCommonDialog::ResultButton(const QString &caption, TModalResult result)
{
    return DialogButton(caption, result, this);
}
