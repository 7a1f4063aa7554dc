#pragma once

// The thumbnail strip: lists the pictures of a folder in the thumbnail view, keeps the file
// list of that folder, and shows the selected picture in the image view frame.

#include "BrowserHooks.h"
#include "FileList.h"
#include "ShellItemFilter.h"

#include <QObject>

class QAction;
class TThumbView;
class TThumbnailCache;

class TThumbStrip : public QObject {
    Q_OBJECT
public:
    // The thumbnail view is made a child of viewParent, which also owns the strip.
    TThumbStrip(TThumbnailCache &cache, const TBrowserHooks &hooks, TPictureTest isPicture, QWidget *viewParent);

    TThumbView *ThumbView() const { return FThumbView; }
    // "First Picture", "Previous Picture", "Next Picture", "Last Picture".
    QAction *miFirstPicture;
    QAction *miPrevPicture;
    QAction *miNextPicture;
    QAction *miLastPicture;
    // Records the folder left when another one is listed.
    std::function<void(const QString &folder)> AddBackEntry = [](const QString &) {};

    // The folder listed, ending in a delimiter (or empty).
    const QString &CurrentFolder() const { return FCurrentFolder; }
    // The position of the picture last shown, -1 before the first; kept across listings.
    int CurrentIndex() const { return FCurrentIndex; }
    const TFileList &FileList() const { return FFileList; }

    // Shows the pictures of the folder in the order the file system gives them and selects the
    // first. A folder that cannot be read gives an empty strip.
    void ListFolder(const QString &folder);
    // Selects the first entry whose path equals the path but for the case of A to Z.
    void SelectPictureByPath(const QString &path);
    void UpdatePictureButtons();

    void ThumbViewImageSelect(int idx);
    void pnThumbResize();
    void miFirstPictureClick();
    void miPrevPictureClick();
    void miNextPictureClick();
    void miLastPictureClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddPictures();

    const TBrowserHooks &FHooks;
    TPictureTest FIsPicture;
    TThumbView *FThumbView;
    QString FCurrentFolder;
    int FCurrentIndex = -1;
    TFileList FFileList;
};
