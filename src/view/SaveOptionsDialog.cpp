/*
 * Builds the controls for one format's write parameters and reads them back. The constructor
 * creates only the given format's controls, each started from the passed parameters. Params copies
 * those parameters and overwrites only the fields whose controls exist, so the member pointers
 * left null tell which format was built. A format without options gets an empty dialog titled
 * Options.
 */
#include "SaveOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>

bool TSaveOptionsDialog::HasOptions(TPictureFileFormat format)
{
    return format == TPictureFileFormat::Jpeg || format == TPictureFileFormat::Tiff ||
           format == TPictureFileFormat::Png;
}

TSaveOptionsDialog::TSaveOptionsDialog(TPictureFileFormat format, const TPictureParams &params, QWidget *parent)
    : TCommonDialog(parent)
    , Format(format)
    , Original(params)
{
    auto *form = new QFormLayout;
    Body->addLayout(form);
    // The stretch after the form keeps its rows at the top when the dialog is taller than they
    // need.
    Body->addStretch(1);
    switch (format) {
    case TPictureFileFormat::Jpeg:
        setWindowTitle(tr("JPEG options"));
        edJpegQuality = new QSpinBox(this);
        edJpegQuality->setObjectName(QStringLiteral("edJpegQuality"));
        // Setting the range first means a stored quality outside 1..100 is clamped when the value
        // is set.
        edJpegQuality->setRange(1, 100);
        edJpegQuality->setValue(params.jpegQuality);
        edJpegQuality->setToolTip(QStringLiteral("1..100"));
        cbJpegProgressive = new QCheckBox(tr("&Progressive"), this);
        cbJpegProgressive->setObjectName(QStringLiteral("cbJpegProgressive"));
        cbJpegProgressive->setChecked(params.jpegProgressive);
        form->addRow(tr("&Quality:"), edJpegQuality);
        form->addRow(QString(), cbJpegProgressive);
        break;
    case TPictureFileFormat::Tiff:
        setWindowTitle(tr("TIFF options"));
        cbTiffCompression = new QComboBox(this);
        cbTiffCompression->setObjectName(QStringLiteral("cbTiffCompression"));
        cbTiffCompression->addItem(tr("None"), int(TTiffCompression::None));
        cbTiffCompression->addItem(tr("LZW"), int(TTiffCompression::Lzw));
        // The fax compressions are offered for a picture that came with one.
        if (params.tiffCompression == TTiffCompression::CcittRle)
            cbTiffCompression->addItem(tr("CCITT RLE (fax)"), int(TTiffCompression::CcittRle));
        if (params.tiffCompression == TTiffCompression::CcittGroup3)
            cbTiffCompression->addItem(tr("CCITT Group 3 (fax)"), int(TTiffCompression::CcittGroup3));
        if (params.tiffCompression == TTiffCompression::CcittGroup4)
            cbTiffCompression->addItem(tr("CCITT Group 4 (fax)"), int(TTiffCompression::CcittGroup4));
        // Each fax entry is added only when it is the picture's own compression, so for None, LZW
        // or a fax compression findData finds an item to select.
        cbTiffCompression->setCurrentIndex(cbTiffCompression->findData(int(params.tiffCompression)));
        form->addRow(tr("&Compression:"), cbTiffCompression);
        break;
    case TPictureFileFormat::Png:
        setWindowTitle(tr("PNG options"));
        edPngCompression = new QSpinBox(this);
        edPngCompression->setObjectName(QStringLiteral("edPngCompression"));
        edPngCompression->setRange(0, 9);
        edPngCompression->setValue(params.pngCompression);
        edPngCompression->setToolTip(tr("0 (none, fastest) .. 9 (smallest, slowest)"));
        form->addRow(tr("&Compression:"), edPngCompression);
        break;
    default:
        setWindowTitle(tr("Options"));
        break;
    }
}

TPictureParams TSaveOptionsDialog::Params() const
{
    // Starting from the copy keeps every field this dialog has no control for, such as the other
    // formats' settings.
    TPictureParams params = Original;
    // The two JPEG controls are created together, so one pointer check covers both.
    if (edJpegQuality) {
        params.jpegQuality = edJpegQuality->value();
        params.jpegProgressive = cbJpegProgressive->isChecked();
    }
    if (cbTiffCompression)
        params.tiffCompression = TTiffCompression(cbTiffCompression->currentData().toInt());
    if (edPngCompression)
        params.pngCompression = edPngCompression->value();
    return params;
}
