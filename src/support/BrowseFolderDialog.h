#pragma once

// The folder picker that the copy and move commands show, with its "&Make New Folder" button.

#include "CommonForm.h"

class QFileSystemModel;
class QLabel;
class QTreeView;

// The first free name for a new folder inside parentFolder: "New Folder", then "New Folder (2)",
// "New Folder (3)" and so on. A file or a link of that name takes the name as much as a folder.
QString UniqueNewFolderName(const QString &parentFolder);

class TBrowseFolderDialog : public TCommonDialog {
    Q_OBJECT
public:
    // word: the operation ("Copy", "Move"), shown in the title and on the confirm button.
    TBrowseFolderDialog(const QString &word, QWidget *parent = nullptr);

    void SelectFolder(const QString &folder);
    QString SelectedFolder() const;

    // Creates a folder with a unique name in the selected folder, selects it and opens its name
    // for editing. A folder that cannot be created leaves everything as it was.
    void bnNewFolderClick();

    QLabel *lbTitle;
    QTreeView *Tree;
    QLabel *Label2;
    QPushButton *bnNewFolder;

private:
    QFileSystemModel *Folders;
};

// Asks for a folder. folder: on entry the one to preselect, on true the one chosen; on false
// (cancelled) it is left alone.
bool BrowseForFolder(const QString &word, QString &folder);
