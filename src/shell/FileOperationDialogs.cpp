/*
 * Implements IFileOperationUi with a window-modal progress dialog over the owner and message boxes
 * for questions and errors. Start creates the dialog, each Progress call updates its label and bar
 * and reports a cancel, and Finish destroys it. ShellFileOperation passes one such object to
 * PerformFileOperation for a single run.
 */
#include "FileOperationDialogs.h"

#include "MessageDialog.h"

#include <QFileInfo>
#include <QProgressDialog>

namespace {

// The progress bar counts to this, whatever the total.
constexpr int ProgressSteps = 1000;
// A job that finishes sooner than this many milliseconds never shows the dialog.
constexpr int ProgressDelayMs = 500;

// Closing the box, or any result other than the four listed, gives Cancel.
TFileAnswer AskAboutFile(const QString &question)
{
    switch (ShowMessageDialog(question, TMessageKind::Warning, mbYes | mbNo | mbYesToAll | mbNoToAll | mbCancel)) {
    case mrYes:
        return TFileAnswer::Yes;
    case mrNo:
        return TFileAnswer::No;
    case mrYesToAll:
        return TFileAnswer::YesToAll;
    case mrNoToAll:
        return TFileAnswer::NoToAll;
    default:
        return TFileAnswer::Cancel;
    }
}

// Delete leaves the switch, so the deleting text also serves any kind not listed.
QString Doing(TFileOperationKind kind, const QString &file)
{
    switch (kind) {
    case TFileOperationKind::Copy:
        return QObject::tr("Copying \"%1\"").arg(file);
    case TFileOperationKind::Move:
        return QObject::tr("Moving \"%1\"").arg(file);
    case TFileOperationKind::Delete:
        break;
    }
    return QObject::tr("Deleting \"%1\"").arg(file);
}

} // namespace

TFileOperationDialogs::TFileOperationDialogs(QWidget *owner)
    : FOwner(owner)
{
}

TFileOperationDialogs::~TFileOperationDialogs() = default;

void TFileOperationDialogs::Start(TFileOperationKind kind, qint64 total)
{
    FKind = kind;
    FTotal = total;
    FProgress = std::make_unique<QProgressDialog>(QString(), QObject::tr("Cancel"), 0, ProgressSteps, FOwner);
    FProgress->setObjectName(QStringLiteral("FileOperationProgress"));
    FProgress->setWindowTitle(QStringLiteral("Glimmora"));
    FProgress->setWindowModality(Qt::WindowModal);
    FProgress->setMinimumDuration(ProgressDelayMs);
    // Reaching the maximum neither hides nor resets the dialog, so it stays until Finish.
    FProgress->setAutoClose(false);
    FProgress->setAutoReset(false);
    FProgress->setValue(0);
}

bool TFileOperationDialogs::Progress(const QString &file, qint64 done)
{
    // Valid only between Start and Finish, while FProgress is set.
    FProgress->setLabelText(Doing(FKind, file));
    // A modal progress window handles the pending events here, its "Cancel" button among them.
    FProgress->setValue(FTotal > 0 ? static_cast<int>(done * ProgressSteps / FTotal) : ProgressSteps);
    return !FProgress->wasCanceled();
}

TFileAnswer TFileOperationDialogs::AskReplace(const QString &target)
{
    return AskAboutFile(QObject::tr("The folder already holds a file named \"%1\".\n\nReplace it?")
                            .arg(QFileInfo(target).fileName()));
}

TFileAnswer TFileOperationDialogs::AskDeleteForGood(const QString &path)
{
    return AskAboutFile(
        QObject::tr("\"%1\" cannot be moved to the trash.\n\nDelete it for good?").arg(QFileInfo(path).fileName()));
}

void TFileOperationDialogs::ShowError(const QString &message)
{
    ShowMessageDialog(message, TMessageKind::Error, mbOK);
}

void TFileOperationDialogs::Finish()
{
    // Destroying the dialog closes it, and ProgressWindow then gives null.
    FProgress.reset();
}

TFileOperationResult ShellFileOperation(TFileOperationKind kind, const QStringList &files, const QString &folder,
                                        QWidget *owner)
{
    TFileOperationDialogs dialogs(owner);
    return PerformFileOperation(kind, files, folder, dialogs);
}
