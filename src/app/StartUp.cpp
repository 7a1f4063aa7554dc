#include "StartUp.h"

#include "Application.h"
#include "DataModule.h"
#include "MainForm.h"
#include "MessageDialog.h"

#include <QImageReader>
#include <QImageWriter>

namespace {

// The image plugins load here, before any window exists; a missing one is said once, and the
// program goes on with the formats it has.
void CheckPictureCodecs()
{
    const QStringList missing =
        MissingLzwCodecs(QImageReader::supportedImageFormats(), QImageWriter::supportedImageFormats());
    if (!missing.isEmpty())
        ShowMessageDialog(missing.join(QLatin1Char('\n')), TMessageKind::Attention, mbOK);
}

} // namespace

QStringList MissingLzwCodecs(const QList<QByteArray> &readable, const QList<QByteArray> &writable)
{
    QStringList missing;
    if (!readable.contains("gif"))
        missing << QObject::tr("GIF pictures cannot be read: the GIF image plugin is not installed.");
    if (!readable.contains("tiff"))
        missing << QObject::tr("TIFF pictures cannot be read: the TIFF image plugin is not installed.");
    if (!writable.contains("tiff"))
        missing << QObject::tr("TIFF pictures cannot be written: the TIFF image plugin is not installed.");
    return missing;
}

int ExecuteApplication()
{
    CheckPictureCodecs();
    TDM dataModule(ShowException);
    TMainForm mainForm;
    mainForm.showMaximized();
    return QApplication::exec();
}
