/*
 * Builds the save question on the common dialog: OK is renamed Save, two result buttons are added
 * before Cancel, and a 48-pixel save icon sits beside a centred two-line question, at a fixed
 * size.
 */
#include "MessageSaveDialog.h"

#include "AdjustIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TMessageSaveDialog::TMessageSaveDialog(QWidget *parent)
    : TCommonDialog(parent)
    , ElPopupButton1(ResultButton(tr("Save &as"), mrSaveAs))
    , ElPopupButton2(ResultButton(tr("Do&n't save"), mrDontSave))
{
    ElPopupButton1->setObjectName(QStringLiteral("ElPopupButton1"));
    ElPopupButton2->setObjectName(QStringLiteral("ElPopupButton2"));
    setWindowTitle(tr("Save image"));
    bnOK->setText(tr("&Save"));
    // Left to right: Save, Save as, Don't save, Cancel.
    ButtonRow->insertWidget(ButtonRow->indexOf(bnCancel), ElPopupButton1);
    // Cancel's index is looked up again because the first insertion moved it one place right, so
    // this button lands between the first one and Cancel.
    ButtonRow->insertWidget(ButtonRow->indexOf(bnCancel), ElPopupButton2);

    auto *Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(48, 48);
    Image1->setPixmap(AdjustIcon(TAdjustIcon::Save).pixmap(48, 48));

    // Each half of the question is translated on its own and joined by a line break.
    auto *Label1 = new QLabel(tr("The image has been changed. ") + QLatin1Char('\n') +
                                  tr("Do you want to save changes?"),
                              this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    Label1->setFont(tahoma);
    Label1->setAlignment(Qt::AlignCenter);

    auto *row = new QHBoxLayout;
    row->addWidget(Image1, 0, Qt::AlignTop);
    row->addWidget(Label1, 1);
    Body->addLayout(row);
    setFixedSize(340, 126);
}
