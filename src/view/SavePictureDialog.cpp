/*
 * Embeds a non-native file dialog beside a preview, the picture's size and an Options button. The
 * filters come from SaveFileFilters, so a filter's position plus one is the type number that
 * SetFileType, FileType and ChosenFormat use. The chosen type sets the default suffix and whether
 * Options is enabled; Options edits a copy of the passed parameters.
 */
#include "SavePictureDialog.h"

#include "PredefinedSizes.h"
#include "SaveFileTypes.h"
#include "SaveOptionsDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize PreviewBox(160, 160);

} // namespace

TSavePictureDialog::TSavePictureDialog(const QImage &picture, const TPictureParams &params, QWidget *parent)
    : QDialog(parent)
    , Files(new QFileDialog(this))
    , Preview(new QLabel(this))
    , bnOptions(new QPushButton(tr("&Options..."), this))
    , FParams(params)
{
    setWindowTitle(tr("Save As"));
    // The file dialog lives inside this window, beside the preview.
    Files->setWindowFlags(Qt::Widget);
    // Only Qt's own file dialog can be embedded as a child widget; a native one opens its own
    // window.
    Files->setOption(QFileDialog::DontUseNativeDialog);
    Files->setAcceptMode(QFileDialog::AcceptSave);
    Files->setFileMode(QFileDialog::AnyFile);
    Files->setNameFilters(SaveFileFilters());
    // When the embedded dialog finishes, accepted or rejected, this window closes with the same
    // result code.
    connect(Files, &QFileDialog::finished, this, &QDialog::done);
    connect(Files, &QFileDialog::filterSelected, this, &TSavePictureDialog::FileTypeChange);

    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setFixedSize(PreviewBox);
    Preview->setAlignment(Qt::AlignCenter);
    Preview->setFrameShape(QFrame::StyledPanel);
    // A null picture leaves the preview empty; otherwise it is scaled to fit 160 x 160, so 800 x
    // 600 shows at 160 x 120.
    if (!picture.isNull())
        Preview->setPixmap(QPixmap::fromImage(picture.scaled(PreviewBox, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    auto *size = new QLabel(SizeText(picture.size()), this);
    size->setAlignment(Qt::AlignCenter);
    bnOptions->setObjectName(QStringLiteral("bnOptions"));
    connect(bnOptions, &QPushButton::clicked, this, &TSavePictureDialog::OptionsClick);

    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(tr("Preview"), this));
    side->addWidget(Preview);
    side->addWidget(size);
    side->addSpacing(12);
    side->addWidget(bnOptions);
    side->addStretch(1);
    auto *row = new QHBoxLayout(this);
    row->addWidget(Files, 1);
    row->addLayout(side);
    resize(860, 480);
    UpdateOptionsButton();
}

void TSavePictureDialog::SetFileName(const QString &path)
{
    const QFileInfo file(path);
    Files->setDirectory(file.absolutePath());
    Files->selectFile(file.fileName());
}

void TSavePictureDialog::SetFileType(int type)
{
    const QStringList filters = SaveFileFilters();
    if (type >= 1 && type <= filters.size())
        Files->selectNameFilter(filters[type - 1]);
    UpdateOptionsButton();
}

int TSavePictureDialog::FileType() const
{
    // indexOf gives -1 for a filter not in the list, so FileType is then 0.
    return int(SaveFileFilters().indexOf(Files->selectedNameFilter())) + 1;
}

void TSavePictureDialog::SetDefaultExtension(const QString &extension)
{
    Files->setDefaultSuffix(extension);
}

QString TSavePictureDialog::FileName() const
{
    return Files->selectedFiles().value(0);
}

const TPictureFormat *TSavePictureDialog::ChosenFormat() const
{
    return FindPictureFormat(SaveFileTypeExtension(FileType()));
}

// From now on a name typed without extension takes the chosen type's.
void TSavePictureDialog::FileTypeChange()
{
    // The suffix is upper case, "JPG" for type 1; type 0 gives an empty suffix, which appends
    // nothing.
    Files->setDefaultSuffix(SaveFileTypeExtension(FileType()).toUpper());
    UpdateOptionsButton();
}

void TSavePictureDialog::UpdateOptionsButton()
{
    const TPictureFormat *format = ChosenFormat();
    // Options is enabled only for a known format that has controls: JPEG, TIFF or PNG.
    bnOptions->setEnabled(format && TSaveOptionsDialog::HasOptions(format->format));
}

void TSavePictureDialog::OptionsClick()
{
    const TPictureFormat *format = ChosenFormat();
    if (!format)
        return;
    TSaveOptionsDialog options(format->format, FParams, this);
    // Cancelling keeps the earlier parameters; each opening starts from the current FParams, so
    // earlier choices carry over.
    if (options.exec() == mrOk)
        FParams = options.Params();
}
