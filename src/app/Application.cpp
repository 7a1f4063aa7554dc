#include "Application.h"

#include "MessageDialog.h"

#include <QFont>
#include <QIcon>

#include <exception>

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Glimmora"));
    setApplicationDisplayName(QStringLiteral("Glimmora"));
    setDesktopFileName(QStringLiteral("glimmora"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/glimmora.svg")));
    // The program's windows are drawn in Tahoma 8 point. As the application's font it also
    // survives a change of colour scheme, after which the style sheet gives every widget back the
    // font it was first styled with.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException();
        return false;
    }
}

void ShowException()
{
    QString message;
    try {
        throw;
    } catch (const std::exception &error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QObject::tr("An unknown error occurred.");
    }
    ShowMessageDialog(message, TMessageKind::Error, mbOK);
}
