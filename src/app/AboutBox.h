#pragma once

#include "CommonForm.h"

// The About box: the product's name and icon, its version, licence and home page.
class TAboutBox : public TCommonForm {
    Q_OBJECT
public:
    TAboutBox(const QString &productName, QWidget *parent = nullptr);
};
