/*
 * Tests the folder browser. UniqueNewFolderName picks a free New Folder name, TBrowseFolderDialog
 * builds its title and confirm button from one verb, the Make New Folder button creates and opens
 * a name for editing, and BrowseForFolder reports OK or Cancel. Make fills a temporary folder with
 * the entries a case needs. The callbacks passed to AnswerNextModal do the selecting and clicking
 * that the modal dialog waits for.
 */
#include "BrowseFolderDialog.h"

#include "ModalAnswer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// A dangling link counts as an entry that holds its name, even though its target does not exist.
enum class Entry { Folder, File, DanglingLink };

void Make(const QDir &parent, const QString &name, Entry kind)
{
    switch (kind) {
    // An ASSERT in this void helper returns from Make only; the calling test carries on with the
    // entry missing.
    case Entry::Folder: ASSERT_TRUE(parent.mkdir(name)); break;
    case Entry::File: {
        QFile file(parent.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        break;
    }
    case Entry::DanglingLink:
        // The link points at gone, which is never created, so a check that follows links would
        // find nothing under this name.
        ASSERT_TRUE(QFile::link(parent.filePath(QStringLiteral("gone")), parent.filePath(name)));
        break;
    }
}

} // namespace

TEST(UniqueNewFolderNameTest, TakesTheFirstNameNoEntryHolds)
{
    struct Case {
        std::vector<std::pair<QString, Entry>> present;
        QString expected;
    };
    // Numbering starts at (2), and the lowest free number wins even when higher ones exist. New
    // Folder plus a file at (2) and a folder at (4) gives (3). The plain name is used whenever it
    // is free, even if (2) exists.
    const Case cases[] = {
        {{}, "New Folder"},
        {{{"New Folder", Entry::Folder}}, "New Folder (2)"},
        {{{"New Folder", Entry::Folder}, {"New Folder (2)", Entry::Folder}}, "New Folder (3)"},
        {{{"New Folder", Entry::File}}, "New Folder (2)"},
        {{{"New Folder", Entry::DanglingLink}}, "New Folder (2)"},
        {{{"New Folder (2)", Entry::Folder}}, "New Folder"},
        {{{"New Folder", Entry::Folder}, {"New Folder (2)", Entry::File}, {"New Folder (4)", Entry::Folder}},
         "New Folder (3)"},
    };
    for (const Case &c : cases) {
        QTemporaryDir parent;
        for (const auto &[name, kind] : c.present)
            Make(QDir(parent.path()), name, kind);
        EXPECT_EQ(UniqueNewFolderName(parent.path()), c.expected);
        // A trailing slash on the parent must give the same name.
        EXPECT_EQ(UniqueNewFolderName(parent.path() + '/'), c.expected);
    }
}

TEST(BrowseFolderDialogTest, TheWordStandsInTheTitleAndOnTheConfirmButton)
{
    TBrowseFolderDialog dialog(QStringLiteral("Copy"));
    EXPECT_EQ(dialog.lbTitle->text(),
              QStringLiteral("Select the place where you want to copy photos. Then click the Copy button."));
    EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("bnOK"))->text(), QStringLiteral("Copy"));
    EXPECT_EQ(dialog.bnNewFolder->text(), QStringLiteral("&Make New Folder"));
}

TEST(BrowseFolderDialogTest, MakeNewFolderCreatesTheNextFreeNameSelectedForEditing)
{
    QTemporaryDir parent;
    Make(QDir(parent.path()), QStringLiteral("New Folder"), Entry::Folder);
    Make(QDir(parent.path()), QStringLiteral("New Folder (2)"), Entry::Folder);
    TBrowseFolderDialog dialog(QStringLiteral("Move"));
    dialog.show();
    dialog.SelectFolder(parent.path());
    // The test stops if the selection did not take, because the new folder is expected inside the
    // selected one.
    ASSERT_EQ(dialog.SelectedFolder(), parent.path());

    dialog.bnNewFolder->click();

    const QString created = QDir(parent.path()).filePath(QStringLiteral("New Folder (3)"));
    EXPECT_TRUE(QFileInfo(created).isDir());
    EXPECT_EQ(dialog.SelectedFolder(), created);
    // The in-place editor appears as a QLineEdit child of the tree, holding the new name.
    const auto *editor = dialog.Tree->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("New Folder (3)"));
}

TEST(BrowseForFolderTest, OkGivesTheChosenFolderAndCancelLeavesItAlone)
{
    QTemporaryDir parent;
    Make(QDir(parent.path()), QStringLiteral("Holiday"), Entry::Folder);
    const QString holiday = QDir(parent.path()).filePath(QStringLiteral("Holiday"));

    // folder is passed by reference and changes only when OK is chosen.
    QString folder = parent.path();
    AnswerNextModal([&](QDialog &dialog) {
        static_cast<TBrowseFolderDialog &>(dialog).SelectFolder(holiday);
        dialog.findChild<QPushButton *>(QStringLiteral("bnOK"))->click();
    });
    EXPECT_TRUE(BrowseForFolder(QStringLiteral("Copy"), folder));
    EXPECT_EQ(folder, holiday);

    AnswerNextModal([&](QDialog &dialog) {
        static_cast<TBrowseFolderDialog &>(dialog).SelectFolder(parent.path());
        dialog.findChild<QPushButton *>(QStringLiteral("bnCancel"))->click();
    });
    EXPECT_FALSE(BrowseForFolder(QStringLiteral("Copy"), folder));
    // After Cancel, folder still holds Holiday, even though the dialog had selected the parent.
    EXPECT_EQ(folder, holiday);
}
