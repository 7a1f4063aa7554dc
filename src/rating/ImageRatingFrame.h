#pragma once

// The rating frame: five tabs choose a rating, the thumbnail view below lists the pictures of the
// listed folder that carry it, and a toolbar, repeated as the list's pop-up menu, takes the
// rating from the selected picture or copies, moves or deletes every listed picture.

#include "RatingStore.h"

#include <QWidget>

class QAction;
class QMenu;
class QTabBar;
class QToolBar;
class TThumbView;
class TThumbnailCache;
enum class TFileOperationKind;

class TImageRatingFrame : public QWidget, public IRatedPictureList {
    Q_OBJECT
public:
    // The list's thumbnails come from the cache the thumbnail strip uses.
    explicit TImageRatingFrame(TThumbnailCache &cache, QWidget *parent = nullptr);

    // thumbView: the thumbnail strip; fileList: the files of the folder it lists; images: the
    // catalogue table, null when the program has none. Called once, before anything else.
    void BindRatingFrame(const TThumbView &thumbView, const TFileList &fileList, TEasyTable *images);

    // 5 for the tab "5" … 1 for the tab "1"; 6 (no picture's rating) with no tab active.
    int SelectedRating() const;
    // Lists the strip's pictures that carry the selected rating, in the strip's order.
    void RebuildRatingList();
    void AddRatedPicture(const std::string &path, int rating) override;
    void RemoveRatedPicture(const std::string &path) override;
    // The position of the path in the list (the case of A to Z aside), -1 when not listed.
    int IndexOfListedPicture(const QString &path) const;
    // Hands every listed picture to the desktop's file operation; folder: the target of a copy
    // or move. Says "Operation succesfully completed" when all of it was done.
    void RunFileOperation(TFileOperationKind kind, const QString &folder);
    // The path of the picture selected in the list, empty when none is.
    QString SelectedPath() const;

    void pgRatingChange();
    // Serves "Copy to" and "Move to": asks for the folder, then copies or moves.
    void miCopyClick(const QAction *sender);
    void miDeleteClick();

    // The strip holding the toolbar, for the colour schemes to paint.
    QWidget *Dock() const { return FDock; }
    QAction *miNoRate() const { return FNoRate; }
    QAction *miCopy() const { return FCopy; }
    QAction *miMove() const { return FMove; }
    QAction *miDelete() const { return FDelete; }
    QTabBar *pgRating() const { return FTabs; }
    TThumbView *View() const { return FView; }
    QMenu *pm() const { return FMenu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AppendPicture(const QString &path);

    QAction *FNoRate;
    QAction *FCopy;
    QAction *FMove;
    QAction *FDelete;
    QWidget *FDock;
    QToolBar *FToolbar;
    QTabBar *FTabs;
    TThumbView *FView;
    QMenu *FMenu;
    const TThumbView *FThumbView = nullptr;
    const TFileList *FFileList = nullptr;
    TEasyTable *FImages = nullptr;
};
