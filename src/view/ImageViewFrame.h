#pragma once

// The frame that shows the current picture large: the image view below a toolbar for zoom,
// picture navigation, quick rotation, slide show, full screen and wallpaper. The frame decides
// loading, fitting, the zoom caption, which toolbar items show, and the wallpaper command; the
// main window wires the other items.

#include "PictureIO.h"

#include <QFutureWatcher>
#include <QWidget>

#include <array>

class QAction;
class QMenu;
class QToolBar;
class TImageView;

// The items of the frame's toolbar, its size submenu and its slide-show menu. Each item's tag
// (its data) says where it shows: 0 always, 1 only with the extended toolbar (full screen),
// 2 never (its shortcut still works). The size entries' tag is their zoom in percent, 0 to fit.
struct TImageViewItems {
    QAction *miFullScreen;
    QAction *miImageFit;
    QAction *miImageSize; // its menu holds the size entries; its caption shows the zoom
    QAction *miFirstPicture;
    QAction *miPrevPicture;
    QAction *miNextPicture;
    QAction *miLastPicture;
    QAction *miRotate90;
    QAction *miRotate90m;
    QAction *miSlideShow;
    QAction *miWallPaper;
    QAction *miHideToolbar;
    QAction *miEsc;
    // "Fit", "25%", "33%", "50%", "100%", "200%", "300%", "400%", "600%", "1600%"
    std::array<QAction *, 10> miImageSizes;
    QAction *miSlideShowNext;
    QAction *miSlideShowPause;
    QAction *miSlideShowClose;
};

class TImageViewFrame : public QWidget {
    Q_OBJECT
public:
    explicit TImageViewFrame(QWidget *parent = nullptr);
    ~TImageViewFrame() override;

    TImageView *ImageView() const { return FImageView; }
    QWidget *DockImages() const { return FDockImages; }
    QToolBar *Toolbar() const { return FToolbar; }
    QMenu *pm() const { return Fpm; }
    QMenu *pmSlideShow() const { return FpmSlideShow; }
    const TImageViewItems &Items() const { return FItems; }

    // The picture last loaded; empty before the first.
    const QString &PicturePath() const { return FPicturePath; }
    // What the file was, as its loader read it; saving and the adjust frame use it.
    const TPictureParams &Params() const { return FParams; }
    bool ExtendedToolbar() const { return FExtendedToolbar; }
    // True: the picture is refitted on loading and resizing; false: a chosen zoom stays.
    bool FitMode() const { return FFitMode; }
    // The folder the wallpaper bitmap is written to, ending in a delimiter.
    void SetDataFolder(const QString &folder) { FDataFolder = folder; }

    // Shows the picture file, upright. A large JPEG, JPEG 2000 or camera picture is shown first
    // from a reduced decode and replaced by the full picture when it is read (PictureLoaded).
    // Throws EPictureError when the file cannot be read.
    void LoadPicture(const QString &path);
    // Blocks until the picture being read is in the view.
    void WaitForPicture();
    void RefitPicture();
    void SetExtendedToolbar(bool on);

    void miImageSizeClick(QAction *sender);
    void miImageFitClick();
    void ImageViewZoomChanged(double zoom);
    void miHideToolbarClick();
    // Writes the picture as stored, sized for the screen, to the data folder's wallpaper bitmap
    // and makes it the desktop's wallpaper. Throws EPictureError or EWallpaperError.
    void miWallPaperClick();
    // Opens the print dialog for the picture as shown; a picture of at most 1 x 1 pixel is not
    // offered.
    void miPrintImageClick();
    void FrameResize();

signals:
    // A choice in the size submenu changed or confirmed FitMode.
    void OnFitModeChange();
    // The full picture of the last LoadPicture is in the view.
    void PictureLoaded();
    // The full picture could not be read after its reduced decode was shown.
    void LoadFailed(const QString &message);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TLoadResult {
        TLoadedPicture loaded;
        QString error;
    };

    TImageView *FImageView;
    QWidget *FDockImages;
    QToolBar *FToolbar;
    QWidget *FToolbarKeys; // holds the toolbar's items for their shortcuts
    QMenu *Fpm;
    QMenu *FpmSlideShow;
    QMenu *FImageSizeMenu;
    TImageViewItems FItems;

    QString FPicturePath;
    TPictureParams FParams;
    bool FExtendedToolbar = false;
    bool FFitMode = true;
    QString FDataFolder;
    QFutureWatcher<TLoadResult> FLoading;
    bool FAwaitingPicture = false;

    void CreateItems();
    void CreateToolbar();
    void CreateSlideShowMenu();
    void SetSizeCaption(const QString &caption);
    void FitOnce();
    void StartFullLoad(const QString &path);
    void FinishLoading();
};

// The size submenu's caption for a zoom: the zoom rounded to a whole number, a half to the even
// neighbour, followed by "%".
QString ZoomCaption(double zoom);
