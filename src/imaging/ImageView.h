#pragma once

// A view of one picture: white background, the picture with a drop shadow, zoom in percent,
// fitting, mouse zoom, scrolling when the picture is larger than the view, a rectangular
// selection in picture coordinates and a pop-up menu.
//
// Painting never scales the whole picture: what is shown below 100 % comes from a cached
// rendition of the visible part at the shown size (smoothly scaled once per zoom), and above it
// only the visible part of the picture is drawn.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPointer>
#include <QRect>

#include <optional>

class QMenu;
class QRegion;

class TImageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // What the left mouse button does.
    enum class TMouseInteraction {
        None,
        Zoom,   // click zooms in, Shift+click zooms out (the wheel zooms in every interaction)
        Select, // dragging draws a rectangular selection
    };

    // The free border around a fitted picture, where the shadow falls.
    static constexpr int ShadowMargin = 5;
    // Each wheel notch or click multiplies or divides the zoom by this: two steps double it.
    static constexpr double ZoomStep = 1.4142135623730951;
    static constexpr double MinimumZoom = 1;
    static constexpr double MaximumZoom = 3200;

    explicit TImageView(QWidget *parent = nullptr);
    ~TImageView() override;

    // Shows a picture. The zoom stays, unless automatic fitting is on; the selection is cleared.
    // shrunk, when given, is the picture already shrunk smoothly to some size: while the picture
    // is shown at just that size, it is drawn instead of a rendition of the view's own.
    void SetPicture(const QImage &picture, const QImage &shrunk = QImage());
    // Shows a reduced rendition standing in for a picture of pictureSize until SetPicture brings
    // the picture itself. Zoom, fitting and the selection work in pictureSize's coordinates.
    void SetPreview(const QImage &reduced, QSize pictureSize);
    // The pixels shown: the picture, or the reduced rendition while IsPreview.
    const QImage &Picture() const { return Source; }
    QSize PictureSize() const { return LogicalSize; }
    bool IsPreview() const { return Source.size() != LogicalSize; }
    bool HasPicture() const { return !LogicalSize.isEmpty(); }

    // Zoom in percent: 100 shows one picture pixel per screen pixel.
    double Zoom() const { return ZoomPercent; }
    void SetZoom(double percent);
    // The largest zoom at which the picture and its shadow margins fit the view without scroll
    // bars; small pictures are enlarged as well.
    double FitZoom() const;
    // Sets the zoom to FitZoom once.
    void Fit();
    // When on, the picture is refitted whenever it or the view's size changes.
    bool AutoFit() const { return AutoFitting; }
    void SetAutoFit(bool on);

    TMouseInteraction MouseInteraction() const { return Interaction; }
    void SetMouseInteraction(TMouseInteraction interaction);

    // The selection in picture coordinates; empty when there is none. Setting it from outside
    // (clipped to the picture) does not emit SelectionChanged.
    QRect Selection() const { return SelectionRect; }
    void SetSelection(const QRect &selection);

    // The menu shown on a right click (not owned); null for none.
    void SetPopupMenu(QMenu *menu);

    // Where the picture's top-left corner stands in the viewport, and the screen pixels per
    // picture pixel.
    QPointF PictureOrigin() const;
    double Scale() const { return ZoomPercent / 100.0; }
    // The size of the whole picture as shown at the current zoom.
    QSize ShownSize() const;
    // The picture point under a viewport point (not clipped to the picture).
    QPointF ViewToPicture(QPointF point) const;

signals:
    // The user zoomed with the wheel or a click; percent is the new zoom.
    void ZoomChanged(double percent);
    // The user changed the selection with the mouse.
    void SelectionChanged(const QRect &selection);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QImage Source;
    QSize LogicalSize;
    double ZoomPercent = 100;
    bool AutoFitting = false;
    TMouseInteraction Interaction = TMouseInteraction::None;
    QRect SelectionRect;
    QPoint SelectionAnchor;
    bool Selecting = false;
    QPointer<QMenu> PopupMenu;

    // The cached rendition: part of the picture at the shown size, in shown-picture coordinates.
    QImage Rendition;
    QRect RenditionRect;
    double RenditionZoom = 0;

    QRectF ShownPictureRect() const;
    void PictureChanged();
    void UpdateScrollBars();
    // Zooms so that the picture point under the viewport point (by default its centre) stays there.
    void ZoomAround(double percent, std::optional<QPointF> viewportPoint);
    void UserZoom(double percent, QPointF viewportPoint);
    QPoint ClampedPicturePoint(QPointF viewportPoint) const;
    void DropRendition();
    void PaintShadow(QPainter &painter, const QRect &pictureRect, const QRegion &hidden) const;
    void PaintPicture(QPainter &painter, const QRect &exposed);
    void PaintSelection(QPainter &painter) const;
    const QImage &RenditionFor(const QRect &needed);
};
