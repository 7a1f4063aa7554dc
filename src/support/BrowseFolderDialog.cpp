/*
 * Builds the folder picker over a file-system model that lists only folders, expanded at the root.
 * The tree's current index is the answer: SelectFolder sets it, SelectedFolder reads its path, and
 * the new-folder button creates a folder under it.
 */
#include "BrowseFolderDialog.h"

#include "TextFunctions.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

bool NameIsTaken(const QString &path)
{
    const QFileInfo entry(path);
    // exists() follows links, so a link whose target is gone reports false; isSymLink catches it.
    return entry.exists() || entry.isSymLink();
}

QString TitleFor(const QString &word)
{
    QString title = QObject::tr("Select the place where you want to %ls photos. Then click the %s button.");
    // The sentence gets the word as LowerAscii gives it, the button mention gets it unchanged.
    title.replace(QLatin1String("%ls"), QString::fromStdString(LowerAscii(word.toStdString())));
    title.replace(QLatin1String("%s"), word);
    return title;
}

} // namespace

QString UniqueNewFolderName(const QString &parentFolder)
{
    const QDir parent(parentFolder);
    QString name = QStringLiteral("New Folder");
    // Numbering starts at 2: with "New Folder" and "New Folder (2)" taken, the answer is "New
    // Folder (3)".
    for (int number = 2; NameIsTaken(parent.filePath(name)); ++number)
        name = QStringLiteral("New Folder (%1)").arg(number);
    return name;
}

TBrowseFolderDialog::TBrowseFolderDialog(const QString &word, QWidget *parent)
    : TCommonDialog(parent)
    , lbTitle(new QLabel(TitleFor(word), this))
    , Tree(new QTreeView(this))
    , Label2(new QLabel(tr("To view any subfolders. click a plus sign above."), this))
    , bnNewFolder(new QPushButton(tr("&Make New Folder"), this))
    , Folders(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("BrowseFolderDialog"));
    setWindowTitle(QStringLiteral("BrowseFolderDialog"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(300, 300);
    resize(width(), 303);

    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setWordWrap(true);
    bnOK->setText(word);

    // Only folders are listed; "." and ".." are left out.
    Folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    Folders->setReadOnly(false); // a new folder's name is edited in place
    Folders->setRootPath(QDir::rootPath());
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setModel(Folders);
    Tree->setHeaderHidden(true);
    for (int column = 1; column < Folders->columnCount(); ++column)
        Tree->hideColumn(column);
    // Renaming starts only from the edit key or from bnNewFolderClick's explicit edit, not from
    // clicks.
    Tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    Tree->expand(Folders->index(QDir::rootPath()));

    Label2->setObjectName(QStringLiteral("Label2"));
    bnNewFolder->setObjectName(QStringLiteral("bnNewFolder"));
    bnNewFolder->setFixedSize(105, 25);
    connect(bnNewFolder, &QPushButton::clicked, this, &TBrowseFolderDialog::bnNewFolderClick);

    Body->addWidget(lbTitle);
    Body->addWidget(Tree, 1);
    Body->addWidget(Label2);
    // Inserted before the stretch, so the button stands at the left, apart from OK and Cancel.
    ButtonRow->insertWidget(0, bnNewFolder);
    // Focus starts on Cancel, while OK stays the default button.
    bnCancel->setFocus();
}

void TBrowseFolderDialog::SelectFolder(const QString &folder)
{
    const QModelIndex index = Folders->index(folder);
    if (!index.isValid())
        return;
    Tree->setCurrentIndex(index);
    Tree->scrollTo(index);
}

QString TBrowseFolderDialog::SelectedFolder() const
{
    return Folders->filePath(Tree->currentIndex());
}

void TBrowseFolderDialog::bnNewFolderClick()
{
    const QModelIndex parent = Tree->currentIndex();
    if (!parent.isValid())
        return;
    // The name is chosen against what is on disk now, inside the selected folder.
    const QModelIndex created = Folders->mkdir(parent, UniqueNewFolderName(Folders->filePath(parent)));
    if (!created.isValid())
        return;
    Tree->setCurrentIndex(created);
    Tree->edit(created);
}

bool BrowseForFolder(const QString &word, QString &folder)
{
    TBrowseFolderDialog dialog(word, QApplication::activeWindow());
    dialog.SelectFolder(folder);
    // Any result other than mrOk, including Escape or closing the window, counts as cancel.
    if (dialog.exec() != mrOk)
        return false;
    folder = dialog.SelectedFolder();
    return true;
}
