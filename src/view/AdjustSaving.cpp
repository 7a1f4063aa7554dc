// Saving the adjusted picture: Save over the loader's file, Save As under a new name and type,
// and the question asked before a changed picture is left.
#include "AdjustImageFrame.h"

#include "ImageView.h"
#include "MessageDialog.h"
#include "MessageSaveDialog.h"
#include "PictureFormats.h"
#include "SaveFileTypes.h"
#include "SavePictureDialog.h"

#include <QFileInfo>

namespace {

// ".jpg" for "photo.JPG"; empty without extension.
QString DottedExtension(const QString &fileName)
{
    const QString extension = PictureFileExtension(fileName);
    return extension.isEmpty() ? QString() : QLatin1Char('.') + extension.toLower();
}

std::optional<TFileInfo> ExistingFileInfo(const QString &path)
{
    const std::optional<TSearchRec> entry = FindFileEntry(path.toStdString());
    if (!entry)
        return std::nullopt;
    return FileInfoOf(*entry);
}

} // namespace

// Writes the view's picture as last previewed. A file that was there is reported as replaced.
void TAdjustImageFrame::WritePicture(const QString &path, const TPictureParams &params)
{
    const std::optional<TFileInfo> before = ExistingFileInfo(path);
    SavePicture(TargetView->Picture(), path, params);
    if (before && OnPictureFileReplaced)
        OnPictureFileReplaced(path, *before);
}

// The frame's state does not change: the picture still counts as changed.
void TAdjustImageFrame::miSaveClick()
{
    if (TargetView && TargetView->HasPicture())
        WritePicture(Loader.fileName, Loader);
}

void TAdjustImageFrame::miSaveAsClick()
{
    SaveAs();
}

bool TAdjustImageFrame::SaveAs()
{
    if (!TargetView || !TargetView->HasPicture())
        return false;
    TSavePictureDialog dialog(TargetView->Picture(), Loader, window());
    const QString extension = DottedExtension(Loader.fileName);
    const int typeOfName = SaveFileTypeForExtension(extension);
    // A name whose extension no type holds keeps the type chosen last time, or the first.
    dialog.SetFileType(typeOfName != 0 ? typeOfName : std::max(SaveFileType, 1));
    dialog.SetFileName(Loader.fileName);
    dialog.SetDefaultExtension(extension.mid(1).toUpper());
    const int answer = dialog.exec();
    SaveFileType = dialog.FileType();
    if (answer != QDialog::Accepted)
        return false;

    const QString path = dialog.FileName();
    if (!CanSavePicture(path)) {
        ShowMessageDialog(tr("Pictures cannot be written in the format of \"%1\".").arg(QFileInfo(path).fileName()),
                          TMessageKind::Error, mbOK);
        return false;
    }
    WritePicture(path, dialog.Params());
    Loader = dialog.Params();
    Loader.fileName = path;
    Loader.format = FindPictureFormat(PictureFileExtension(path));
    return true;
}

bool TAdjustImageFrame::CanLeave()
{
    if (FPreview.Modified().IsEmpty())
        return true;
    switch (AskSaveChanges()) {
    case TSaveAnswer::Save:
        miSaveClick();
        return true;
    case TSaveAnswer::SaveAs:
        return SaveAs();
    case TSaveAnswer::DontSave:
        return true;
    case TSaveAnswer::Cancel:
        break;
    }
    return false;
}

TSaveAnswer TAdjustImageFrame::AskSaveChanges()
{
    TMessageSaveDialog dialog(window());
    switch (dialog.exec()) {
    case mrOk:
        return TSaveAnswer::Save;
    case TMessageSaveDialog::mrSaveAs:
        return TSaveAnswer::SaveAs;
    case TMessageSaveDialog::mrDontSave:
        return TSaveAnswer::DontSave;
    default:
        return TSaveAnswer::Cancel;
    }
}
