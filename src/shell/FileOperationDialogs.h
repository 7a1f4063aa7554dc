#pragma once

// The windows of the file operation: a progress window with a "Cancel" button, shown once the
// work takes a moment, and message dialogs for its questions and errors.

#include "FileOperation.h"

#include <memory>

class QProgressDialog;
class QWidget;

class TFileOperationDialogs : public IFileOperationUi {
public:
    explicit TFileOperationDialogs(QWidget *owner);
    ~TFileOperationDialogs() override;

    void Start(TFileOperationKind kind, qint64 total) override;
    bool Progress(const QString &file, qint64 done) override;
    TFileAnswer AskReplace(const QString &target) override;
    TFileAnswer AskDeleteForGood(const QString &path) override;
    void ShowError(const QString &message) override;
    void Finish() override;

    // The progress window while the operation runs, else null.
    QProgressDialog *ProgressWindow() const { return FProgress.get(); }

private:
    QWidget *FOwner;
    TFileOperationKind FKind = TFileOperationKind::Copy;
    qint64 FTotal = 0;
    std::unique_ptr<QProgressDialog> FProgress;
};

// Runs the operation with those windows over owner.
TFileOperationResult ShellFileOperation(TFileOperationKind kind, const QStringList &files, const QString &folder,
                                        QWidget *owner);
