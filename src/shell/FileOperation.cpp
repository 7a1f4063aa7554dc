/*
 * Runs a copy, move or delete over a list of files, one file at a time, and sends every question,
 * error and progress step through the IFileOperationUi it is given. PerformFileOperation builds a
 * TFileOperation, whose Run calls Start, then Delete or Transfer for each file, then Finish on
 * every way out. Transfer uses a single rename within a file system and otherwise falls back to
 * CopyVerified, removing the source only after the copy is verified. Delete tries MoveToTrash
 * first and deletes for good only on a yes. Two TStandingAnswer members keep a "to all" answer for
 * the rest of one run, and FDone sums the progress that Advance reports.
 */
#include "FileOperation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <filesystem>
#include <optional>
#include <system_error>

#include <unistd.h>

namespace {

// Bytes per read and write step of a copy (1 MiB), so progress and cancel are checked at least
// once per mebibyte.
constexpr qint64 ChunkSize = qint64{1} << 20;

std::filesystem::path FsPath(const QString &path)
{
    // Uses the local 8-bit encoding, so std::filesystem sees the same bytes that Qt opens.
    return QFile::encodeName(path).toStdString();
}

QString Reason(const std::error_code &failure)
{
    return QString::fromLocal8Bit(failure.message().c_str());
}

QByteArray ContentHash(const QString &path)
{
    // Empty when the file cannot be opened or read; an empty result never equals a 20-byte SHA-1
    // digest, so a failed read-back counts as a mismatch.
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

// Whether the path Qt moved a file to is in the "files" folder of a trash, with the file's
// ".trashinfo" beside it in "info".
bool ReachedTrash(const QString &inTrash)
{
    const QFileInfo file(inTrash);
    // The symbolic-link test keeps a moved dangling link from counting as missing.
    if (!file.isAbsolute() || !(file.exists() || file.isSymLink()) || file.dir().dirName() != QLatin1String("files"))
        return false;
    // For ".../Trash/files/a.jpg" this looks for ".../Trash/info/a.jpg.trashinfo".
    const QString info = file.dir().filePath(QStringLiteral("../info/%1.trashinfo").arg(file.fileName()));
    return QFileInfo(info).isFile();
}

// A question whose "to all" answer stands for the rest of the operation.
class TStandingAnswer {
public:
    // Asks only while no "to all" answer stands. YesToAll and NoToAll are stored and returned as
    // plain Yes and No, so callers only ever see Yes, No or Cancel; Cancel is never stored.
    template <typename TAsk>
    TFileAnswer Decide(TAsk ask)
    {
        if (FForAll)
            return *FForAll;
        const TFileAnswer answer = ask();
        if (answer == TFileAnswer::YesToAll)
            FForAll = TFileAnswer::Yes;
        else if (answer == TFileAnswer::NoToAll)
            FForAll = TFileAnswer::No;
        return FForAll.value_or(answer);
    }

private:
    std::optional<TFileAnswer> FForAll;
};

// The outcome of one file: Skipped lets the run go on, while Cancelled and Failed end it.
enum class TStep { Done, Skipped, Cancelled, Failed };

class TFileOperation {
public:
    TFileOperation(TFileOperationKind kind, const QString &folder, IFileOperationUi &ui)
        : FKind(kind)
        , FFolder(folder)
        , FUi(ui)
    {
    }

    TFileOperationResult Run(const QStringList &files)
    {
        FUi.Start(FKind, Total(files));
        // Finish runs on every way out of Run, an exception from a step included.
        const auto finish = qScopeGuard([this] { FUi.Finish(); });
        TFileOperationResult result;
        for (const QString &file : files) {
            const TStep step = FKind == TFileOperationKind::Delete ? Delete(file) : Transfer(file);
            // A skip marks the result and the loop moves on. A cancel or failure also clears
            // Completed and stops, leaving the later files untouched.
            if (step == TStep::Skipped || step == TStep::Cancelled)
                result.AnyAborted = true;
            if (step == TStep::Cancelled || step == TStep::Failed) {
                result.Completed = false;
                break;
            }
        }
        return result;
    }

private:
    TFileOperationKind FKind;
    QString FFolder;
    IFileOperationUi &FUi;
    TStandingAnswer FReplace;
    TStandingAnswer FDeleteForGood;
    qint64 FDone = 0;

    qint64 Total(const QStringList &files) const
    {
        // Delete counts files, while copy and move count bytes; a source that is missing adds 0.
        if (FKind == TFileOperationKind::Delete)
            return files.size();
        qint64 bytes = 0;
        for (const QString &file : files)
            bytes += QFileInfo(file).size();
        return bytes;
    }

    TStep Advance(const QString &file, qint64 amount)
    {
        FDone += amount;
        return FUi.Progress(file, FDone) ? TStep::Done : TStep::Cancelled;
    }

    TStep Fail(const QString &message)
    {
        FUi.ShowError(message);
        return TStep::Failed;
    }

    // Copy or move one file into the folder.
    TStep Transfer(const QString &source)
    {
        const QFileInfo info(source);
        // QFileInfo::isFile follows links, so a link to a file passes, but a folder fails here and
        // ends the run.
        if (!info.isFile())
            return Fail(QObject::tr("Cannot find \"%1\".").arg(source));
        const QString target = QDir(FFolder).filePath(info.fileName());
        const QFileInfo existing(target);
        if (existing.exists()) {
            // The same canonical path means source and target are one file, which replacing would
            // destroy, so this is an error and not a question.
            if (existing.canonicalFilePath() == info.canonicalFilePath())
                return Fail(QObject::tr("\"%1\" is already in that folder.").arg(info.fileName()));
            const TFileAnswer answer = FReplace.Decide([&] { return FUi.AskReplace(target); });
            if (answer != TFileAnswer::Yes)
                return answer == TFileAnswer::No ? TStep::Skipped : TStep::Cancelled;
        }
        if (FKind == TFileOperationKind::Move) {
            std::error_code failure;
            // A move within one file system is a single rename that replaces any existing target;
            // progress then jumps by the whole file size.
            std::filesystem::rename(FsPath(source), FsPath(target), failure);
            if (!failure)
                return Advance(info.fileName(), info.size());
            // Only a cross-device failure falls through to copy-then-remove; any other failure
            // ends the run.
            if (failure != std::errc::cross_device_link)
                return Fail(QObject::tr("Cannot move \"%1\": %2").arg(source, Reason(failure)));
        }
        const TStep copied = CopyVerified(source, target);
        // CopyVerified has already advanced progress chunk by chunk, so a move needs no further
        // Advance.
        if (copied != TStep::Done || FKind == TFileOperationKind::Copy)
            return copied;
        QFile moved(source);
        // The source is removed only after the verified copy is in place, so a failure here leaves
        // two copies, never none.
        if (!moved.remove())
            return Fail(QObject::tr("\"%1\" was copied to the folder but cannot be removed: %2")
                            .arg(source, moved.errorString()));
        return TStep::Done;
    }

    // Writes the copy into a hidden file beside the target, with the source's time and
    // permissions, checks that it reads back as written, and only then renames it over the
    // target. Whatever fails, the target and the source stay as they were.
    TStep CopyVerified(const QString &source, const QString &target)
    {
        QFile input(source);
        if (!input.open(QIODevice::ReadOnly))
            return Fail(QObject::tr("Cannot read \"%1\": %2").arg(source, input.errorString()));
        const QFileInfo targetInfo(target);
        // The temporary file lies in the target's own folder, so the final rename never crosses
        // file systems. For example, target "a.jpg" gives ".a.jpg.XXXXXX" with the X's made
        // unique.
        QTemporaryFile copy(targetInfo.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(targetInfo.fileName())));
        if (!copy.open())
            return Fail(QObject::tr("Cannot write into \"%1\": %2").arg(FFolder, copy.errorString()));
        const QString name = QFileInfo(source).fileName();
        QCryptographicHash written(QCryptographicHash::Sha1);
        // A cancel or failure during the loop returns with auto-remove still on, so the
        // QTemporaryFile destructor deletes the partial copy.
        while (!input.atEnd()) {
            const QByteArray chunk = input.read(ChunkSize);
            if (input.error() != QFileDevice::NoError)
                return Fail(QObject::tr("Cannot read \"%1\": %2").arg(source, input.errorString()));
            if (copy.write(chunk) != chunk.size())
                return Fail(QObject::tr("Cannot write \"%1\": %2").arg(target, copy.errorString()));
            written.addData(chunk);
            if (Advance(name, chunk.size()) == TStep::Cancelled)
                return TStep::Cancelled;
        }
        // Flushing first means no buffered write can touch the modification time after it is set.
        // fsync puts the data on disk before it is read back and renamed.
        if (!copy.flush() || !copy.setFileTime(input.fileTime(QFileDevice::FileModificationTime),
                                               QFileDevice::FileModificationTime)
            || !copy.setPermissions(input.permissions()) || ::fsync(copy.handle()) != 0)
            return Fail(QObject::tr("Cannot write \"%1\": %2").arg(target, copy.errorString()));
        // Reads the temporary file back through a separate QFile and compares that digest with the
        // digest of the bytes handed to write.
        if (ContentHash(copy.fileName()) != written.result())
            return Fail(QObject::tr("The copy of \"%1\" does not read back as it was written.").arg(source));
        std::error_code failure;
        // The rename replaces the target in one step, so the target is either the old file or the
        // whole verified copy.
        std::filesystem::rename(FsPath(copy.fileName()), FsPath(target), failure);
        if (failure)
            return Fail(QObject::tr("Cannot write \"%1\": %2").arg(target, Reason(failure)));
        // After the rename the temporary name no longer exists, so the destructor must not try to
        // remove it.
        copy.setAutoRemove(false);
        return TStep::Done;
    }

    TStep Delete(const QString &path)
    {
        const QFileInfo info(path);
        // A dangling symbolic link counts as present, so it can still be deleted.
        if (!info.exists() && !info.isSymLink())
            return Fail(QObject::tr("Cannot find \"%1\".").arg(path));
        if (!MoveToTrash(path)) {
            const TFileAnswer answer = FDeleteForGood.Decide([&] { return FUi.AskDeleteForGood(path); });
            if (answer != TFileAnswer::Yes)
                return answer == TFileAnswer::No ? TStep::Skipped : TStep::Cancelled;
            QFile file(path);
            if (!file.remove())
                return Fail(QObject::tr("Cannot delete \"%1\": %2").arg(path, file.errorString()));
        }
        // Each file advances progress by one, matching the file count from Total.
        return Advance(info.fileName(), 1);
    }
};

} // namespace

TFileOperationResult PerformFileOperation(TFileOperationKind kind, const QStringList &files, const QString &folder,
                                          IFileOperationUi &ui)
{
    // The operation object lives only for this call, so "to all" answers and progress never carry
    // over to another run.
    return TFileOperation(kind, folder, ui).Run(files);
}

bool MoveToTrash(const QString &path)
{
    // Without the data home, Qt moves the file into the current folder and calls that the trash.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash))
        return false;
    if (ReachedTrash(inTrash))
        return true;
    // A move that did not land in a trash with its ".trashinfo" is renamed back. A failure of that
    // rename is ignored, and the answer is false either way.
    std::error_code ignored;
    std::filesystem::rename(FsPath(inTrash), FsPath(path), ignored);
    return false;
}
