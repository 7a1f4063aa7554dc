/*
 * Checks how the adjust frame saves an edited picture: leaving with unsaved changes, Save, Save
 * As, replacing files and refusing formats without a writer. Each test opens a picture written
 * into a temporary folder, changes its brightness, and gives a TModalScript the answers for the
 * dialogs it expects, in the order they should open. Answered() then tells how many of those
 * answers were used. The helpers below build the answers as lambdas that take the open QDialog, so
 * one script can press a button in the question, fill in the Save As dialog and reply to a
 * follow-up message.
 */
#include "AdjustFrameFixture.h"
#include "ModalScript.h"

#include "SavePictureDialog.h"

#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty array, so a comparison against a missing file
    // compares with empty bytes rather than failing here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Click(QDialog &dialog, const char *button)
{
    auto *found = dialog.findChild<QPushButton *>(QLatin1String(button));
    // ASSERT_NE in a void helper returns only from Click; the failure is still recorded, and
    // streaming the name shows which button was missing.
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

TModalScript::TAnswer Press(const char *button)
{
    // The lambda keeps the pointer, not a copy of the text, so callers pass string literals that
    // outlive the script.
    return [button](QDialog &dialog) { Click(dialog, button); };
}

TSavePictureDialog &SaveDialog(QDialog &dialog)
{
    // ASSERT_ macros need a void function and this one returns a reference, so a wrong dialog is
    // reported by throwing instead.
    auto *save = qobject_cast<TSavePictureDialog *>(&dialog);
    if (!save)
        throw std::runtime_error("the dialog shown is not the Save As dialog");
    return *save;
}

// Types the name into the Save As dialog and confirms it.
TModalScript::TAnswer SaveUnder(const QString &path)
{
    return [path](QDialog &dialog) {
        TSavePictureDialog &save = SaveDialog(dialog);
        save.FileDialog()->selectFile(path);
        // accept is virtual, so calling it through the QDialog base still runs the file dialog's
        // own accept and its handling of the chosen name.
        static_cast<QDialog *>(save.FileDialog())->accept();
    };
}

// Answers the question whether to replace a file.
TModalScript::TAnswer Reply(QMessageBox::StandardButton button)
{
    return [button](QDialog &dialog) {
        auto *question = qobject_cast<QMessageBox *>(&dialog);
        ASSERT_NE(question, nullptr) << "no question was asked";
        // Checking the text makes sure this answer went to the replace question and not to some
        // other message box.
        EXPECT_TRUE(question->text().contains("already exists")) << question->text().toStdString();
        question->button(button)->click();
    };
}

TModalScript::TAnswer Cancel()
{
    // Rejecting works on any dialog, whether the question or the Save As dialog.
    return [](QDialog &dialog) { dialog.reject(); };
}

class AdjustSavingTest : public AdjustFrameFixture {
protected:
    // Every file a test writes lives here and goes away with the fixture.
    QTemporaryDir Folder;
    const QImage Picture = RampPicture(120, 80);

    QString PathOf(const QString &name) const { return Folder.filePath(name); }

    // Writes the picture to a file of that name and shows it as loaded from there.
    QString Open(const QString &name)
    {
        const QString path = PathOf(name);
        // The picture is written with default parameters and read back, so the frame gets the
        // parameters the loader reports for a real file.
        SavePicture(Picture, path, TPictureParams{});
        TLoadedPicture loaded = LoadPicture(path);
        ShowPicture(loaded.picture, loaded.params);
        return path;
    }

    void Brighten(int value)
    {
        SetBox("edBrightness", value);
        // Waiting for the preview makes the brightness change count as made before the test tries
        // to leave or save.
        WaitForPreview();
    }
};

TEST_F(AdjustSavingTest, LeavingAnUnchangedPictureAsksNothing)
{
    Open("a.jpg");
    // A script with no answers: the test expects Unexpected() to report 0, that is, no dialog
    // opening at all.
    TModalScript none;
    EXPECT_TRUE(Frame->CanLeave());
    // The short wait gives a queued dialog time to appear before the count is read.
    QTest::qWait(20);
    EXPECT_EQ(none.Unexpected(), 0);
}

TEST_F(AdjustSavingTest, DontSaveLeavesTheFileAsItWas)
{
    const QString path = Open("a.jpg");
    const QByteArray before = FileBytes(path);
    Brighten(10);
    TModalScript script({[](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Save image");
        EXPECT_EQ(dialog.size(), QSize(340, 126));
        // After checking the question's title and size, this button leaves without saving, so
        // CanLeave answers true and the file keeps its bytes.
        Click(dialog, "ElPopupButton2");
    }});
    EXPECT_TRUE(Frame->CanLeave());
    EXPECT_EQ(script.Answered(), 1);
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(AdjustSavingTest, CancelOrClosingTheQuestionStays)
{
    const QString path = Open("a.jpg");
    Brighten(10);
    // Three ways to dismiss the question: its Cancel button, closing the window, and Escape. Each
    // must keep the frame from leaving and keep Brightness marked as modified.
    const TModalScript::TAnswer answers[] = {
        Press("bnCancel"),
        [](QDialog &dialog) { dialog.close(); },
        [](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
    };
    for (const TModalScript::TAnswer &answer : answers) {
        // A fresh script for each way, so every pass counts its own single answer.
        TModalScript script({answer});
        EXPECT_FALSE(Frame->CanLeave());
        EXPECT_EQ(script.Answered(), 1);
        EXPECT_EQ(Frame->Preview().Modified(), TAdjustKinds{TAdjustKind::Brightness});
    }
}

TEST_F(AdjustSavingTest, SaveAsCancelledInTheFileDialogStays)
{
    Open("a.jpg");
    Brighten(10);
    // The first answer picks Save As in the question and the second cancels the file dialog that
    // follows, so two dialogs are answered and the frame stays.
    TModalScript script({Press("ElPopupButton1"), Cancel()});
    EXPECT_FALSE(Frame->CanLeave());
    EXPECT_EQ(script.Answered(), 2);
}

TEST_F(AdjustSavingTest, AfterSaveThePictureStillCountsAsChanged)
{
    const QString path = Open("a.png");
    Brighten(10);
    {
        TModalScript script({Press("bnOK")});
        EXPECT_TRUE(Frame->CanLeave());
    }
    const QImage written = LoadPicture(path).picture;
    // Both sides are converted to the format of the file read back, so the check compares pixels
    // and not formats.
    EXPECT_EQ(written, View->Picture().convertToFormat(written.format()));
    EXPECT_NE(written, Picture.convertToFormat(written.format()));
    // Save stays enabled after saving, and the next attempt to leave asks again, where Cancel
    // keeps the frame.
    EXPECT_TRUE(Frame->miSave()->isEnabled());

    TModalScript again({Press("bnCancel")});
    EXPECT_FALSE(Frame->CanLeave());
    EXPECT_EQ(again.Answered(), 1);
}

// The type is preselected from the name's extension; a name that no type holds keeps the type
// chosen before.
TEST_F(AdjustSavingTest, SaveAsPreselectsTheTypeOfTheName)
{
    const struct {
        const char *name;
        int type;
        const char *defaultExtension;
    } cases[] = {{"a.tif", 2, "TIF"}, {"b.png", 4, "PNG"}, {"c.jpeg", 4, "JPEG"}, {"d.jpg", 1, "JPG"}};
    for (const auto &c : cases) {
        const QString path = Open(QLatin1String(c.name));
        TModalScript script({[&](QDialog &dialog) {
            TSavePictureDialog &save = SaveDialog(dialog);
            EXPECT_EQ(save.FileType(), c.type) << c.name;
            EXPECT_EQ(save.FileDialog()->defaultSuffix(), c.defaultExtension);
            EXPECT_EQ(save.FileDialog()->selectedFiles().value(0), path);
            dialog.reject();
        }});
        // Rejecting the dialog makes SaveAs answer false.
        EXPECT_FALSE(Frame->SaveAs());
        EXPECT_EQ(script.Answered(), 1);
    }
}

TEST_F(AdjustSavingTest, AfterSaveAsToAPngSaveWritesThatPng)
{
    const QString jpeg = Open("a.jpg");
    const QByteArray jpegBytes = FileBytes(jpeg);
    Brighten(10);
    const QString png = PathOf("new.png");
    {
        TModalScript script({SaveUnder(png)});
        // After this Save As the frame's file is the new PNG, so the later Save must write there.
        EXPECT_TRUE(Frame->SaveAs());
    }
    EXPECT_EQ(LoadPicture(png).picture, View->Picture());

    Brighten(60);
    Frame->miSaveClick();
    EXPECT_EQ(LoadPicture(png).picture, View->Picture());
    // The JPEG that was opened keeps its original bytes through both saves.
    EXPECT_EQ(FileBytes(jpeg), jpegBytes);
}

TEST_F(AdjustSavingTest, ReplacingAFileAsksFirst)
{
    Open("a.jpg");
    Brighten(10);
    const QString other = PathOf("other.png");
    SavePicture(Picture, other, TPictureParams{});
    const QByteArray before = FileBytes(other);
    {
        // No to the replace question leads to a third dialog, which is cancelled, so three answers
        // are used and the existing file keeps its bytes.
        TModalScript script({SaveUnder(other), Reply(QMessageBox::No), Cancel()});
        EXPECT_FALSE(Frame->SaveAs());
        EXPECT_EQ(script.Answered(), 3);
        EXPECT_EQ(FileBytes(other), before);
    }
    // The second round answers Yes and the file then holds the current picture.
    TModalScript script({SaveUnder(other), Reply(QMessageBox::Yes)});
    EXPECT_TRUE(Frame->SaveAs());
    EXPECT_EQ(LoadPicture(other).picture, View->Picture());
}

// The options chosen in the dialog are the parameters the picture is written with.
TEST_F(AdjustSavingTest, TheOptionsSetTheQualityWritten)
{
    Open("a.png");
    Brighten(10);
    // Each call runs one Save As: the first answer sets file type 1, opens the options through the
    // dialog's button and confirms the name; the second answers the options dialog, which opens
    // while the first answer is still running.
    const auto saveWithQuality = [&](const QString &path, int quality) {
        TModalScript script({[path](QDialog &dialog) {
                                 TSavePictureDialog &save = SaveDialog(dialog);
                                 save.SetFileType(1);
                                 ASSERT_TRUE(save.OptionsButton()->isEnabled());
                                 save.OptionsButton()->click();
                                 save.FileDialog()->selectFile(path);
                                 static_cast<QDialog *>(save.FileDialog())->accept();
                             },
                             [quality](QDialog &options) {
                                 options.findChild<QSpinBox *>("edJpegQuality")->setValue(quality);
                                 Click(options, "bnOK");
                             }});
        EXPECT_TRUE(Frame->SaveAs());
        EXPECT_EQ(script.Answered(), 2);
    };
    saveWithQuality(PathOf("low.jpg"), 5);
    saveWithQuality(PathOf("high.jpg"), 98);
    // The low-quality file must be less than half the size of the high-quality one: with 5 against
    // 98 the gap is far larger than noise.
    EXPECT_LT(FileBytes(PathOf("low.jpg")).size() * 2, FileBytes(PathOf("high.jpg")).size());
}

// Names whose extension has no writer are refused with a message, and nothing is written.
TEST_F(AdjustSavingTest, SaveAsToAFormatWithoutWriterSaysSoAndAnswersFalse)
{
    Open("a.jpg");
    Brighten(10);
    for (const char *name : {"x.wmf", "x.cur", "x.xyz"}) {
        const QString path = PathOf(QLatin1String(name));
        QString message;
        // The second answer reads the message from a QLabel named Message, if there is one, and
        // closes the box.
        TModalScript script({SaveUnder(path), [&message](QDialog &box) {
                                 if (auto *text = box.findChild<QLabel *>("Message"))
                                     message = text->text();
                                 box.reject();
                             }});
        EXPECT_FALSE(Frame->SaveAs()) << name;
        EXPECT_EQ(script.Answered(), 2) << name;
        EXPECT_TRUE(message.contains(QLatin1String(name))) << message.toStdString();
        EXPECT_TRUE(message.contains("cannot be written")) << message.toStdString();
        // Nothing may be created under any of the refused names.
        EXPECT_FALSE(QFile::exists(path)) << name;
    }
}

TEST_F(AdjustSavingTest, SavingOverAFileTellsWhatItWasBefore)
{
    const QString path = Open("a.jpg");
    // The file's size and date are read before the save, to compare with what the callback
    // reports.
    const std::optional<TSearchRec> entry = FindFileEntry(path.toStdString());
    ASSERT_TRUE(entry);
    const TFileInfo before = FileInfoOf(*entry);
    std::vector<std::pair<QString, TFileInfo>> replaced;
    // The callback collects every report of a replaced file with the information it had before.
    Frame->OnPictureFileReplaced = [&](const QString &file, const TFileInfo &info) { replaced.emplace_back(file, info); };
    Brighten(80);

    Frame->miSaveClick();
    // Saving over the opened file reports it once, with the size and date taken before it was
    // overwritten.
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].first, path);
    EXPECT_EQ(replaced[0].second.Size, before.Size);
    EXPECT_EQ(replaced[0].second.Date, before.Date);

    // Save As into a name that does not exist yet adds no report.
    TModalScript script({SaveUnder(PathOf("fresh.png"))});
    EXPECT_TRUE(Frame->SaveAs());
    EXPECT_EQ(replaced.size(), 1u) << "a new file replaces nothing";
}

} // namespace
