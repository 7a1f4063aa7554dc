#pragma once

// The adjust frame: pages of controls that set brightness and contrast, colour, crop, rotation
// and flips, and size, applied non-destructively to the picture of an image view. Each change
// restarts a 250 ms timer; when the user has paused that long the view is recomputed from the
// picture as loaded. The file changes only through Save and Save As.

#include "AdjustPages.h"
#include "AdjustPreview.h"
#include "FileList.h"
#include "PictureIO.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QToolBar;
class TImageView;

// What the user answers when asked whether to save a changed picture.
enum class TSaveAnswer { Save, SaveAs, DontSave, Cancel };

class TAdjustImageFrame : public QWidget {
    Q_OBJECT
public:
    explicit TAdjustImageFrame(QWidget *parent = nullptr);
    ~TAdjustImageFrame() override;

    // Attaches the frame to the view whose picture it adjusts.
    void BindView(TImageView *view);
    // The view's picture becomes the picture as loaded, and every adjustment is reset. loaded
    // says which file it came from and the parameters Save writes it with.
    void NewPicture(const TPictureParams &loaded);
    // Whether the picture shown may be replaced; asks to save it first when it is changed.
    bool CanLeave();
    // Replaces the rotation angle (degrees, counter-clockwise).
    void SetRotation(int angle);
    // FitMode on: the view is refitted after each preview.
    void SetFitMode(bool on);
    // Inside the main window the pages change only through links and commands.
    void SetTabsVisible(bool visible);

    // Opens the page with the number the target names (the index page when it names none).
    void lbNavigateLinkClick(const QString &target);
    void miBackClick();
    // Writes the view's picture over the file it came from, or the file Save As wrote last.
    void miSaveClick();
    void miSaveAsClick();
    // Asks for a file name and type and writes the view's picture there; false when the user
    // cancelled or the type cannot be written.
    bool SaveAs();

    // Called after a file that existed was written over, with the size and time it had before,
    // so that what the catalogue knows of it can follow the file.
    std::function<void(const QString &path, const TFileInfo &before)> OnPictureFileReplaced;

    // The toolbar's commands. Save and Save as can fail (a file that cannot be written), so the
    // window that holds the frame runs miSaveClick and miSaveAsClick for them, under its error
    // reporting.
    QAction *miBack() const { return FmiBack; }
    QAction *miSave() const { return FmiSave; }
    QAction *miSaveAs() const { return FmiSaveAs; }
    QToolBar *Toolbar() const { return TBXToolbar1; }
    const TAdjustPages &Pages() const { return FPages; }
    const TAdjustPreview &Preview() const { return FPreview; }
    // The parameters of every kind as the controls and the frame's fields hold them now.
    TAdjustParameters Parameters() const;
    bool FitMode() const { return FFitMode; }
    bool PreviewScheduled() const { return Timer.isActive(); }
    // The preview timer's handler: stops the timer and recomputes the view.
    void TimerTimer();

signals:
    // After every reset and every preview; miSave's enabled state may have changed.
    void OnChange();
    // A preview recomputed the view.
    void Previewed();

private:
    // A slider, its number box and the kind they set.
    struct TSliderControl {
        TSliderPair pair;
        TAdjustKind kind;
    };

    QToolBar *TBXToolbar1;
    QAction *FmiBack;
    QAction *FmiSave;
    QAction *FmiSaveAs;
    TAdjustPages FPages;
    std::array<TSliderControl, 5> Sliders; // contrast, brightness, hue, saturation, light
    QTimer Timer;

    TImageView *TargetView = nullptr;
    TAdjustPreview FPreview;
    TPictureParams Loader;
    QSize LoadedSize;
    bool FlipHorizontal = false;
    bool FlipVertical = false;
    int RotateAngle = 0;
    int ResizeWidth = 0;
    int ResizeHeight = 0;
    bool FFitMode = false;
    int SaveFileType = 0; // the Save As dialog's type, counted from 1; 0 before the first

    void CreateToolbar();
    void ConnectPages();
    void ConnectSliders();
    void ConnectCrop();
    void ConnectRotate();
    void ConnectResize();

    void SchedulePreview(TAdjustKind kind);
    void UpdatePreview();
    void ResetAdjustments();
    void RefitView();
    void pgAdjustChange();

    void TrackBarChange(const TSliderControl &slider);
    void EditChange(const TSliderControl &slider);

    void SelectionToCrop(const QRect &selection);
    void edCropLeftChange();
    void bnCropRollBackClick();
    void ResetCrop();

    void lbRotateLinkClick(const QString &target);
    void edRotateDegreeChange();
    void lbFlipHorzClick();
    void lbFlipVertClick();

    void rbResizeClick();
    void cbPredefinedSizeChange();
    void edResizeChange();
    void bnResizeRollbackClick();
    void ResetResize();

    TSaveAnswer AskSaveChanges();
    void WritePicture(const QString &path, const TPictureParams &params);
};
