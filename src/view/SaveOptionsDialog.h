#pragma once

// The parameters a format is written with, for the formats that have any: JPEG quality and
// progressive order, TIFF compression, PNG compression level.

#include "CommonForm.h"
#include "PictureIO.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

class TSaveOptionsDialog : public TCommonDialog {
    Q_OBJECT
public:
    // Whether the format has parameters this dialog sets.
    static bool HasOptions(TPictureFileFormat format);

    TSaveOptionsDialog(TPictureFileFormat format, const TPictureParams &params, QWidget *parent = nullptr);

    // The parameters as the controls now set them.
    TPictureParams Params() const;

private:
    TPictureFileFormat Format;
    TPictureParams Original;
    QSpinBox *edJpegQuality = nullptr;
    QCheckBox *cbJpegProgressive = nullptr;
    QComboBox *cbTiffCompression = nullptr;
    QSpinBox *edPngCompression = nullptr;
};
