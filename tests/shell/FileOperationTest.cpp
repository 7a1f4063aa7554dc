/*
 * Tests PerformFileOperation's copy, move and delete through TScriptedUi, which answers the
 * operation's questions from a queue and records progress, questions and errors. Each fixture
 * starts with three old-stamped sources in source/ and an empty target/ folder. Each test runs one
 * operation and then checks the files on disk, the result's Completed and AnyAborted flags, and
 * what the interface was told. Subclasses change the setting: a parameter choosing copy or move, a
 * target on another file system, or a data home where no trash can exist. The last two tests drive
 * the real TFileOperationDialogs, through a modal script and through the progress window.
 */
#include "FileOperation.h"
#include "FileOperationDialogs.h"
#include "ModalScript.h"
#include "TestFolder.h"

#include <QDateTime>
#include <QPushButton>
#include <QProgressDialog>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <deque>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Answers the operation's questions from a script and records what it was told.
class TScriptedUi : public IFileOperationUi {
public:
    // Answers handed out front first, one per question; AskReplace and AskDeleteForGood both draw
    // from this queue.
    std::deque<TFileAnswer> Answers;
    // File names only, not full paths, of the items asked about, in the order asked.
    QStringList Questions;
    QStringList Errors;
    // Stays -1 until Start is called, so a test can tell whether Start ran.
    qint64 Total = -1;
    qint64 LastDone = 0;
    int ProgressCalls = 0;
    int CancelAtProgress = -1; // the call of Progress that answers "cancelled"
    bool Finished = false;

    void Start(TFileOperationKind, qint64 total) override { Total = total; }
    bool Progress(const QString &, qint64 done) override
    {
        LastDone = done;
        // ProgressCalls counts from 1, so the default -1 never matches and no call cancels; with
        // 2, the second call returns false.
        return ++ProgressCalls != CancelAtProgress;
    }
    TFileAnswer AskReplace(const QString &target) override { return Answer(target); }
    TFileAnswer AskDeleteForGood(const QString &path) override { return Answer(path); }
    void ShowError(const QString &message) override { Errors << message; }
    void Finish() override { Finished = true; }

private:
    // Records the question, then pops the next scripted answer. An unscripted question fails the
    // test and answers Cancel, so the operation stops instead of going on with a made-up answer.
    TFileAnswer Answer(const QString &about)
    {
        Questions << QFileInfo(about).fileName();
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question about " << about.toStdString();
            return TFileAnswer::Cancel;
        }
        const TFileAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
};

// A fixed past stamp given to every source, so a kept modification time can be told apart from the
// time of copying.
const QDateTime OldTime = QDateTime(QDate(2019, 5, 4), QTime(10, 20, 30));

// An absent or unreadable file reads as "<missing>", which the case tables compare like any other
// content.
QByteArray Content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QDateTime ModificationTime(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

QStringList Entries(const QString &folder)
{
    // Files only, hidden ones included, sorted by name, so a leftover temporary file in the target
    // would show up in the list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A picture-like file with its own content and an old time stamp.
QString AddOldFile(const TTestFolder &folder, const QString &relative, const QByteArray &content)
{
    // The stamp is set after AddFile has written the content, on a file opened read-write, so no
    // later write moves it.
    const QString path = folder.AddFile(relative, content);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(file.setFileTime(OldTime, QFileDevice::FileModificationTime));
    return path;
}

dev_t DeviceOf(const QString &path)
{
    // A failed stat yields device 0; if both lookups fail they compare equal, and the
    // cross-file-system tests skip.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

// Root may write anywhere: while this lives, the process checks permissions as the unprivileged
// user "nobody", so that a folder without write permission refuses it as it refuses a user.
class TUnprivileged {
public:
    // When the process is not root nothing changes, since permissions already apply to an ordinary
    // user.
    TUnprivileged()
        : FWasRoot(::geteuid() == 0)
    {
        if (FWasRoot) {
            EXPECT_EQ(::seteuid(65534), 0);
        }
    }
    ~TUnprivileged()
    {
        // Switches back on destruction, so code after the enclosing scope runs with root rights
        // again.
        if (FWasRoot) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }

private:
    bool FWasRoot;
};

class FileOperationTest : public testing::Test {
protected:
    // Declared before Target and Sources, whose initialisers create folders and files in it;
    // members are initialised in declaration order.
    TTestFolder Folder;
    TScriptedUi Ui;
    QString Target = Folder.AddFolder(QStringLiteral("target"));
    // Contents of 5, 11 and 7 bytes, 23 in all, which the transfer test expects as the progress
    // total.
    QStringList Sources{AddOldFile(Folder, QStringLiteral("source/a.jpg"), "alpha"),
                        AddOldFile(Folder, QStringLiteral("source/b.jpg"), "bravo bravo"),
                        AddOldFile(Folder, QStringLiteral("source/c.png"), "charlie")};

    // Every run uses the fixture's current Sources, Target and Ui, so tests change those members
    // before calling it.
    TFileOperationResult Run(TFileOperationKind kind) { return PerformFileOperation(kind, Sources, Target, Ui); }
    QString InTarget(const char *name) const { return QDir(Target).filePath(QLatin1String(name)); }
};

class TransferTest : public FileOperationTest, public testing::WithParamInterface<TFileOperationKind> {};

TEST_P(TransferTest, SeveralFilesArriveWithContentAndTimeKept)
{
    const bool moving = GetParam() == TFileOperationKind::Move;
    const TFileOperationResult result = Run(GetParam());
    EXPECT_TRUE(result.Completed);
    EXPECT_FALSE(result.AnyAborted);
    EXPECT_EQ(Entries(Target), (QStringList{"a.jpg", "b.jpg", "c.png"}));
    EXPECT_EQ(Content(InTarget("b.jpg")), "bravo bravo");
    EXPECT_EQ(ModificationTime(InTarget("c.png")), OldTime);
    // A copy keeps every source, and a move removes each one.
    for (const QString &source : Sources)
        EXPECT_EQ(QFileInfo::exists(source), !moving) << source.toStdString();
    // The total counts bytes: "alpha" 5 + "bravo bravo" 11 + "charlie" 7 = 23. The last progress
    // report must reach it.
    EXPECT_EQ(Ui.Total, 5 + 11 + 7);
    EXPECT_EQ(Ui.LastDone, Ui.Total);
    EXPECT_TRUE(Ui.Questions.isEmpty());
    EXPECT_TRUE(Ui.Finished);
}

INSTANTIATE_TEST_SUITE_P(CopyAndMove, TransferTest,
                         testing::Values(TFileOperationKind::Copy, TFileOperationKind::Move));

TEST_F(FileOperationTest, NameClashesFollowTheAnswers)
{
    struct TCase {
        const char *name;
        std::deque<TFileAnswer> answers;
        int questions;
        QByteArray a, b, c; // the target's files afterwards
        bool completed, aborted;
    };
    // Only a.jpg and b.jpg clash, so there are at most two questions, and a to-all answer ends the
    // asking after one. Skipping any file sets AnyAborted but keeps Completed; only Cancel clears
    // Completed and leaves c.png uncopied.
    const TCase cases[] = {
        {"replace each", {TFileAnswer::Yes, TFileAnswer::Yes}, 2, "alpha", "bravo bravo", "charlie", true, false},
        {"skip each", {TFileAnswer::No, TFileAnswer::No}, 2, "old a", "old b", "charlie", true, true},
        {"replace, then skip", {TFileAnswer::Yes, TFileAnswer::No}, 2, "alpha", "old b", "charlie", true, true},
        {"replace for all", {TFileAnswer::YesToAll}, 1, "alpha", "bravo bravo", "charlie", true, false},
        {"skip for all", {TFileAnswer::NoToAll}, 1, "old a", "old b", "charlie", true, true},
        {"cancel", {TFileAnswer::Cancel}, 1, "old a", "old b", "<missing>", false, true},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts again from two clashing old files and no c.png, whatever the previous
        // case left behind.
        for (const char *name : {"a.jpg", "b.jpg", "c.png"})
            QFile::remove(InTarget(name));
        Folder.AddFile(QStringLiteral("target/a.jpg"), "old a");
        Folder.AddFile(QStringLiteral("target/b.jpg"), "old b");
        // A fresh interface, so counts and questions from the previous case don't carry over.
        Ui = TScriptedUi();
        Ui.Answers = test.answers;
        const TFileOperationResult result = Run(TFileOperationKind::Copy);
        EXPECT_EQ(Ui.Questions.size(), test.questions);
        EXPECT_EQ(Content(InTarget("a.jpg")), test.a);
        EXPECT_EQ(Content(InTarget("b.jpg")), test.b);
        EXPECT_EQ(Content(InTarget("c.png")), test.c);
        EXPECT_EQ(result.Completed, test.completed);
        EXPECT_EQ(result.AnyAborted, test.aborted);
        // Two files when Cancel stopped before c.png, otherwise three; any further entry would be
        // a leftover partial file.
        EXPECT_EQ(Entries(Target).size(), test.c == "<missing>" ? 2 : 3) << "no temporary file is left";
    }
}

TEST_F(FileOperationTest, MovingOverAClashReplacesTheTargetAndKeepsNoSource)
{
    Folder.AddFile(QStringLiteral("target/a.jpg"), "old a");
    Ui.Answers = {TFileAnswer::Yes};
    EXPECT_TRUE(Run(TFileOperationKind::Move).Completed);
    EXPECT_EQ(Content(InTarget("a.jpg")), "alpha");
    EXPECT_FALSE(QFileInfo::exists(Sources[0]));
}

TEST_F(FileOperationTest, AFileMovedOrCopiedOntoItselfIsAnErrorAndStaysIntact)
{
    for (const TFileOperationKind kind : {TFileOperationKind::Copy, TFileOperationKind::Move}) {
        Ui = TScriptedUi();
        // The target folder is the source's own folder, so the target path is the source itself;
        // one error is expected, and the file must keep its content.
        const TFileOperationResult result = PerformFileOperation(kind, {Sources[0]}, Folder.PathOf("source"), Ui);
        EXPECT_FALSE(result.Completed);
        EXPECT_EQ(Ui.Errors.size(), 1);
        EXPECT_EQ(Content(Sources[0]), "alpha");
    }
}

TEST_F(FileOperationTest, ATargetFolderWithoutWritePermissionIsAnErrorAndLosesNothing)
{
    // In Qt's permission flags this gives others read and execute, so the unprivileged user can
    // reach the sources.
    for (const QString &folder : {Folder.Path(), Folder.PathOf("source")})
        QFile::setPermissions(folder, QFile::Permissions(0x7755));
    // The target keeps read and execute for everyone but loses every write bit.
    QFile::setPermissions(Target, QFile::Permissions(0x5555));
    for (const TFileOperationKind kind : {TFileOperationKind::Copy, TFileOperationKind::Move}) {
        Ui = TScriptedUi();
        TFileOperationResult result;
        {
            // Rights are lowered only around the run, so reading the results and resetting
            // permissions happen with the test's own rights.
            const TUnprivileged asUser;
            result = Run(kind);
        }
        EXPECT_FALSE(result.Completed);
        EXPECT_FALSE(result.AnyAborted);
        // ASSERT, because the next line indexes Errors[0].
        ASSERT_EQ(Ui.Errors.size(), 1) << "the operation stops at the first error";
        // The message may name either the first source or the target folder.
        EXPECT_TRUE(Ui.Errors[0].contains(QLatin1String("a.jpg")) || Ui.Errors[0].contains(Target))
            << Ui.Errors[0].toStdString();
        // Nothing reached the target, and for a move the checked sources are still in place.
        EXPECT_TRUE(Entries(Target).isEmpty());
        EXPECT_EQ(Content(Sources[0]), "alpha");
        EXPECT_EQ(Content(Sources[2]), "charlie");
    }
    // Gives the target its write bits back after both kinds have run.
    QFile::setPermissions(Target, QFile::Permissions(0x7755));
}

TEST_F(FileOperationTest, CancellingStopsAfterTheFileInHandAndLeavesNoPart)
{
    // The expected result is that a.jpg, done before the second call, stays, while the file in
    // hand is removed and c.png is never started.
    Ui.CancelAtProgress = 2; // during the second file
    const TFileOperationResult result = Run(TFileOperationKind::Copy);
    EXPECT_FALSE(result.Completed);
    EXPECT_TRUE(result.AnyAborted);
    EXPECT_EQ(Entries(Target), QStringList{"a.jpg"});
    EXPECT_TRUE(Ui.Finished);
}

// /dev/shm is a file system of its own (tmpfs) beside the temporary folder's.
class CrossFileSystemTest : public FileOperationTest {
protected:
    // Made under /dev/shm; it is invalid when that folder is absent or not writable.
    QTemporaryDir Other{QStringLiteral("/dev/shm/glimmora-test-XXXXXX")};

    void SetUp() override
    {
        // Skips rather than fails when /dev/shm is unusable or shares the temporary folder's
        // device, since then a move would not cross file systems.
        if (!Other.isValid() || DeviceOf(Other.path()) == DeviceOf(Folder.Path()))
            GTEST_SKIP() << "no second file system here";
        // Replaces the fixture's target, so Run moves the sources onto the other file system.
        Target = Other.path();
    }
};

TEST_F(CrossFileSystemTest, AMoveCopiesVerifiesAndThenDeletesTheSource)
{
    // A mask over the owner, user and group bits, leaving out the bits of others.
    const QFile::Permissions OwnerAndGroup(0x7770);
    const QFile::Permissions Restricted = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                          | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(Sources[1], Restricted));
    const TFileOperationResult result = Run(TFileOperationKind::Move);
    EXPECT_TRUE(result.Completed);
    EXPECT_FALSE(result.AnyAborted);
    EXPECT_EQ(Entries(Target), (QStringList{"a.jpg", "b.jpg", "c.png"}));
    EXPECT_EQ(Content(InTarget("a.jpg")), "alpha");
    EXPECT_EQ(ModificationTime(InTarget("a.jpg")), OldTime);
    // Within that mask the moved b.jpg keeps the restricted bits, so a cross-system move carries
    // permissions as well as content and time.
    EXPECT_EQ(QFileInfo(InTarget("b.jpg")).permissions() & OwnerAndGroup, OwnerAndGroup & Restricted);
    for (const QString &source : Sources)
        EXPECT_FALSE(QFileInfo::exists(source));
}

TEST_F(CrossFileSystemTest, AMoveCancelledInTheMiddleOfAFileKeepsTheSource)
{
    // 3 << 20 is 3 145 728 bytes; with the second progress call answering cancel, the stop falls
    // inside this one file.
    const QByteArray large(3 << 20, 'x'); // three chunks
    Sources = {AddOldFile(Folder, QStringLiteral("source/large.jpg"), large)};
    Ui.CancelAtProgress = 2;
    const TFileOperationResult result = Run(TFileOperationKind::Move);
    EXPECT_FALSE(result.Completed);
    EXPECT_TRUE(result.AnyAborted);
    // A cancelled cross-system move leaves no partial file behind and keeps the source.
    EXPECT_TRUE(Entries(Target).isEmpty());
    EXPECT_EQ(Content(Sources[0]), large);
}

TEST_F(FileOperationTest, DeletedFilesLandInTheTrashWithTheirInfo)
{
    // The trash is looked for below the generic data location, in its files and info folders.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
    const TFileOperationResult result = Run(TFileOperationKind::Delete);
    EXPECT_TRUE(result.Completed);
    EXPECT_FALSE(result.AnyAborted);
    EXPECT_TRUE(Ui.Questions.isEmpty());
    // For a delete the total counts files, 3, not bytes.
    EXPECT_EQ(Ui.Total, 3);
    for (const QString &source : Sources) {
        const QString name = QFileInfo(source).fileName();
        EXPECT_FALSE(QFileInfo::exists(source));
        EXPECT_TRUE(QFileInfo::exists(trash + "/files/" + name)) << name.toStdString();
        const QByteArray info = Content(trash + "/info/" + name + ".trashinfo");
        // Each trashed file gets an info file with the trash header and a Path key.
        EXPECT_TRUE(info.startsWith("[Trash Info]")) << info.toStdString();
        EXPECT_TRUE(info.contains("Path=")) << info.toStdString();
    }
    EXPECT_EQ(Content(trash + "/files/b.jpg"), "bravo bravo");
}

// With the data home below a plain file there is no trash to move to.
class NoTrashTest : public FileOperationTest {
protected:
    // Saved at construction to be put back in TearDown, since the variable affects the whole
    // process.
    const QByteArray OldDataHome = qgetenv("XDG_DATA_HOME");

    // "plain" is a regular file, so no folder can exist below it, and moving any file to the trash
    // fails.
    void SetUp() override { qputenv("XDG_DATA_HOME", QFile::encodeName(Folder.AddFile("plain") + "/share")); }
    void TearDown() override { qputenv("XDG_DATA_HOME", OldDataHome); }
};

TEST_F(NoTrashTest, AFileThatCannotBeTrashedIsDeletedForGoodOnlyWhenTheUserSaysSo)
{
    struct TCase {
        const char *name;
        std::deque<TFileAnswer> answers;
        int questions;
        std::vector<bool> kept;
        bool completed, aborted;
    };
    // Per file, No keeps it and sets AnyAborted, YesToAll deletes the rest without further
    // questions, NoToAll keeps all, and Cancel keeps all and clears Completed.
    const TCase cases[] = {
        {"yes each", {TFileAnswer::Yes, TFileAnswer::Yes, TFileAnswer::Yes}, 3, {false, false, false}, true, false},
        {"no, then yes for all", {TFileAnswer::No, TFileAnswer::YesToAll}, 2, {true, false, false}, true, true},
        {"no for all", {TFileAnswer::NoToAll}, 1, {true, true, true}, true, true},
        {"cancel", {TFileAnswer::Cancel}, 1, {true, true, true}, false, true},
    };
    for (const TCase &test : cases) {
        SCOPED_TRACE(test.name);
        // Recreates each source at its own path, since the previous case may have deleted it.
        for (const QString &source : Sources)
            Folder.AddFile(QDir(Folder.Path()).relativeFilePath(source), "picture");
        Ui = TScriptedUi();
        Ui.Answers = test.answers;
        const TFileOperationResult result = Run(TFileOperationKind::Delete);
        EXPECT_EQ(Ui.Questions.size(), test.questions);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(QFileInfo::exists(Sources[i]), test.kept[i]) << i;
        EXPECT_EQ(result.Completed, test.completed);
        EXPECT_EQ(result.AnyAborted, test.aborted);
        // A refusal or a cancel is not reported as an error.
        EXPECT_TRUE(Ui.Errors.isEmpty());
    }
}

TEST(FileOperationDialogsTest, TheQuestionButtonsGiveTheAnswers)
{
    const std::pair<const char *, TFileAnswer> cases[] = {
        {"Yes", TFileAnswer::Yes},           {"No", TFileAnswer::No},         {"YesToAll", TFileAnswer::YesToAll},
        {"NoToAll", TFileAnswer::NoToAll}, {"Cancel", TFileAnswer::Cancel},
    };
    TFileOperationDialogs dialogs(nullptr);
    for (const auto &[button, answer] : cases) {
        // The script presses the named button in the next modal dialog; Answered counts the
        // dialogs it handled, one per case.
        const TModalScript script({PressButton(button)});
        EXPECT_EQ(dialogs.AskReplace(QStringLiteral("/somewhere/a.jpg")), answer) << button;
        EXPECT_EQ(script.Answered(), 1);
    }
}

TEST(FileOperationDialogsTest, TheProgressWindowsCancelStopsTheOperation)
{
    TFileOperationDialogs dialogs(nullptr);
    // Start creates the progress window, Progress returns true until that window is cancelled, and
    // Finish removes it.
    dialogs.Start(TFileOperationKind::Copy, 100);
    ASSERT_NE(dialogs.ProgressWindow(), nullptr);
    EXPECT_TRUE(dialogs.Progress(QStringLiteral("a.jpg"), 10));
    dialogs.ProgressWindow()->cancel();
    EXPECT_FALSE(dialogs.Progress(QStringLiteral("b.jpg"), 20));
    dialogs.Finish();
    EXPECT_EQ(dialogs.ProgressWindow(), nullptr);
}

} // namespace
