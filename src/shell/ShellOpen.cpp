/*
 * Opens a target through the desktop's URL handler, taking a bare path as a local file; on failure
 * it shows an error dialog.
 */
#include "ShellOpen.h"

#include "MessageDialog.h"

#include <QDesktopServices>
#include <QUrl>

bool ShellOpen(const QString &target)
{
    const QUrl url = QUrl::fromUserInput(target, QString(), QUrl::AssumeLocalFile);
    if (QDesktopServices::openUrl(url))
        return true;
    ShowMessageDialog(QObject::tr("No program could be started to open \"%1\".").arg(target), TMessageKind::Error,
                      mbOK);
    return false;
}
