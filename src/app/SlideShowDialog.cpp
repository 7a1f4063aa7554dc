/*
 * Builds the slide-show options dialog around a single seconds spin box. RunSlideShowDialog loads
 * the spin box from the settings store before the modal run and stores its value back after OK.
 */
#include "SlideShowDialog.h"

#include "XmlInterfaces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString SettingsKey = QStringLiteral("SlideShow");
const QString TimeoutValue = QStringLiteral("TimeOut");

} // namespace

TSlideShowDialog::TSlideShowDialog(QWidget *parent)
    : TCommonDialog(parent)
    , edSlideShow(new QSpinBox(this))
{
    setObjectName(QStringLiteral("SlideShowDialog"));
    setWindowTitle(tr("Slide Show Options"));
    edSlideShow->setObjectName(QStringLiteral("edSlideShow"));
    edSlideShow->setRange(MinimumTimeout, MaximumTimeout);
    edSlideShow->setSingleStep(1);
    edSlideShow->setValue(DefaultTimeout);
    auto *label = new QLabel(tr("Timeout (sec):"), this);
    label->setBuddy(edSlideShow);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edSlideShow, 1);
    Body->addLayout(row);
    Body->addStretch(1);
    setFixedSize(224, 84);
}

bool RunSlideShowDialog(TSlideShowDialog &dialog, IXMLIni *settings)
{
    // A stored value passes through setValue, so a stored 250 shows as 100 and a stored 0 as 1.
    if (settings && settings->OpenKey(SettingsKey, false, -1))
        dialog.edSlideShow->setValue(settings->ReadInteger(TimeoutValue, TSlideShowDialog::DefaultTimeout));
    if (dialog.exec() != mrOk)
        return false;
    // The key is opened again with true for the write, which happens only after OK.
    if (settings && settings->OpenKey(SettingsKey, true, -1))
        settings->WriteInteger(TimeoutValue, dialog.edSlideShow->value());
    return true;
}
