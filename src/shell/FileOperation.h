#pragma once

// The desktop's file operation: copies or moves a list of files into a folder, or deletes them to
// the trash. Every question and the progress go through IFileOperationUi, so the dialogs can be
// replaced. No step loses a file: a copy is written beside its target and renamed over it only
// once it reads back equal to its source, a move across file systems deletes the source only
// after that, and nothing is deleted for good without the user's yes.

#include <QStringList>

enum class TFileOperationKind { Copy, Move, Delete };

// Completed: the operation ran to its end without an error or a cancel. AnyAborted: the user
// cancelled it, or kept some file out of it (a skipped name clash, a file kept from deletion).
struct TFileOperationResult {
    bool Completed = true;
    bool AnyAborted = false;
};

// The answers to a question about one file; "to all" answers every later question of that kind.
enum class TFileAnswer { Yes, No, YesToAll, NoToAll, Cancel };

class IFileOperationUi {
public:
    virtual ~IFileOperationUi() = default;
    // total: the bytes to copy or move, the files to delete.
    virtual void Start(TFileOperationKind kind, qint64 total) = 0;
    // How far the work has come, in the unit of Start; false once the user cancels.
    virtual bool Progress(const QString &file, qint64 done) = 0;
    // A file of that name stands at target already: replace it?
    virtual TFileAnswer AskReplace(const QString &target) = 0;
    // The file could not be moved to the trash: delete it for good?
    virtual TFileAnswer AskDeleteForGood(const QString &path) = 0;
    // The step failed; the operation stops after it.
    virtual void ShowError(const QString &message) = 0;
    virtual void Finish() = 0;
};

// folder: the target folder of a copy or move; unused by delete.
TFileOperationResult PerformFileOperation(TFileOperationKind kind, const QStringList &files, const QString &folder,
                                          IFileOperationUi &ui);

// Moves the file to the user's trash (the freedesktop trash of its file system) and answers
// whether it arrived there with its ".trashinfo". A file that went anywhere else is put back.
bool MoveToTrash(const QString &path);
