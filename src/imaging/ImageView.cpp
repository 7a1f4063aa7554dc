/*
 * Implements TImageView, a scroll area that paints one picture at a zoom, with a shadow, a
 * selection and mouse zooming. SetPicture and SetPreview store Source and LogicalSize, and
 * PictureChanged then drops the cached rendition, clips the selection, refits when automatic
 * fitting is on, and resets the scroll bars. All geometry comes from ShownSize (LogicalSize times
 * Scale) and PictureOrigin (scroll bar values and ShadowMargin), and ViewToPicture inverts that
 * mapping. Every zoom change runs through ZoomAround, which scrolls so that one picture point
 * stays under the pointer. paintEvent draws the background, shadow, picture and selection; shrunk
 * pictures come from a cached rendition.
 */
#include "ImageView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// From this zoom up single picture pixels are drawn as sharp squares.
constexpr double SharpPixelsScale = 4;

// The range lets the picture plus one margin on each side scroll through: shown 1000, view 600 and
// margin 5 give 1000 + 10 - 600 = 410. When the picture fits, the range is 0 and nothing scrolls.
void SetUpScrollBar(QScrollBar *bar, int shownLength, int viewportLength)
{
    const int overflow = shownLength + 2 * TImageView::ShadowMargin - viewportLength;
    bar->setRange(0, shownLength > viewportLength ? overflow : 0);
    bar->setPageStep(viewportLength);
    bar->setSingleStep(std::max(1, viewportLength / 20));
}

// Where the shown picture starts along one axis: centred when it fits, else after the margin,
// moved by the scroll bar.
int OriginAlong(int shownLength, int viewportLength, int scrolled)
{
    // With shown 1000, view 600 and scroll 0 the origin is 5; at the maximum scroll of 410 it is
    // -405, so the right edge stands at 595, one margin from the view edge. Shown 400 in a 600
    // view is centred at 100.
    if (shownLength > viewportLength)
        return TImageView::ShadowMargin - scrolled;
    return (viewportLength - shownLength) / 2;
}

// Fills the part of rect outside hidden; the parts do not overlap, so a translucent colour is
// laid on each pixel once.
void FillOutside(QPainter &painter, const QRect &rect, const QRegion &hidden, const QColor &colour)
{
    // A QRegion iterates as non-overlapping rectangles, which is what keeps each pixel painted
    // once.
    for (const QRect &part : QRegion(rect).subtracted(hidden))
        painter.fillRect(part, colour);
}

} // namespace

TImageView::TImageView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // paintEvent fills every exposed pixel, white where no picture is.
    viewport()->setAutoFillBackground(false);
    // Together with the disabled auto fill, Qt does not clear the viewport before paintEvent.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

TImageView::~TImageView() = default;

void TImageView::SetPicture(const QImage &picture, const QImage &shrunk)
{
    Source = picture;
    LogicalSize = picture.size();
    PictureChanged();
    // PictureChanged has already settled the zoom (refitting it when automatic fitting is on), so
    // shrunk is used only if it matches that final shown size. Its rectangle covers the whole
    // shown picture, so RenditionFor reuses it for any part at this zoom.
    if (!shrunk.isNull() && shrunk.size() == ShownSize()) {
        Rendition = shrunk;
        RenditionRect = QRect(QPoint(0, 0), shrunk.size());
        RenditionZoom = ZoomPercent;
    }
}

void TImageView::SetPreview(const QImage &reduced, QSize pictureSize)
{
    Source = reduced;
    // A null reduced image leaves LogicalSize empty, so HasPicture turns false.
    LogicalSize = reduced.isNull() ? QSize() : pictureSize;
    PictureChanged();
}

void TImageView::PictureChanged()
{
    DropRendition();
    // Clips the selection to the new picture; it becomes empty when there is no picture.
    SelectionRect &= QRect(QPoint(0, 0), LogicalSize);
    if (AutoFitting && HasPicture())
        ZoomPercent = FitZoom();
    UpdateScrollBars();
    viewport()->update();
}

void TImageView::SetZoom(double percent)
{
    // Zero or negative zooms are ignored; unlike UserZoom, this neither clamps to the limits, nor
    // turns off fitting, nor emits ZoomChanged.
    if (percent <= 0 || percent == ZoomPercent)
        return;
    ZoomAround(percent, std::nullopt);
}

double TImageView::FitZoom() const
{
    if (!HasPicture())
        return 100;
    // maximumViewportSize is the viewport without scroll bars. A room of 800x600 less the margins
    // is 790x590; a 1580x590 picture gives min(50, 100) = 50 %.
    const QSize room = maximumViewportSize() - QSize(2 * ShadowMargin, 2 * ShadowMargin);
    const double zoom = std::min(double(room.width()) / LogicalSize.width(),
                                 double(room.height()) / LogicalSize.height()) * 100;
    // A view too small to hold anything still shows the picture, tiny.
    return std::max(zoom, 0.01);
}

void TImageView::Fit()
{
    if (!HasPicture())
        return;
    const double zoom = FitZoom();
    // Skipped when equal, so refitting at the same zoom leaves the scroll position alone.
    if (zoom != ZoomPercent)
        ZoomAround(zoom, std::nullopt);
}

void TImageView::SetAutoFit(bool on)
{
    AutoFitting = on;
    if (on)
        Fit();
}

void TImageView::SetMouseInteraction(TMouseInteraction interaction)
{
    Interaction = interaction;
    // Changing the interaction ends any drag in progress.
    Selecting = false;
    if (interaction == TMouseInteraction::Select)
        viewport()->setCursor(Qt::CrossCursor);
    else
        viewport()->unsetCursor();
}

void TImageView::SetSelection(const QRect &selection)
{
    // normalized flips negative widths or heights before clipping to the picture.
    SelectionRect = selection.normalized() & QRect(QPoint(0, 0), LogicalSize);
    viewport()->update();
}

void TImageView::SetPopupMenu(QMenu *menu)
{
    PopupMenu = menu;
}

QSize TImageView::ShownSize() const
{
    const auto shown = [this](int length) {
        // Rounds and keeps at least one pixel: a 3-pixel side at 10 % gives 0.3, which rounds to 0
        // and is raised to 1.
        return std::max(1, int(std::lround(length * Scale())));
    };
    return {shown(LogicalSize.width()), shown(LogicalSize.height())};
}

QPointF TImageView::PictureOrigin() const
{
    const QSize shown = ShownSize();
    const QSize view = viewport()->size();
    return QPointF(OriginAlong(shown.width(), view.width(), horizontalScrollBar()->value()),
                   OriginAlong(shown.height(), view.height(), verticalScrollBar()->value()));
}

QRectF TImageView::ShownPictureRect() const
{
    return {PictureOrigin(), QSizeF(ShownSize())};
}

QPointF TImageView::ViewToPicture(QPointF point) const
{
    // Inverse of origin + point * Scale.
    return (point - PictureOrigin()) / Scale();
}

void TImageView::UpdateScrollBars()
{
    // With no picture both sizes are zero, so both scroll ranges become 0.
    const QSize shown = HasPicture() ? ShownSize() : QSize(0, 0);
    const QSize view = viewport()->size();
    SetUpScrollBar(horizontalScrollBar(), shown.width(), view.width());
    SetUpScrollBar(verticalScrollBar(), shown.height(), view.height());
}

void TImageView::ZoomAround(double percent, std::optional<QPointF> viewportPoint)
{
    const auto centre = [this] { return QRectF(viewport()->rect()).center(); };
    // The fixed point is taken before the zoom changes, since ViewToPicture uses the old scale and
    // scroll values.
    const QPointF fixed = ViewToPicture(viewportPoint.value_or(centre()));
    ZoomPercent = percent;
    UpdateScrollBars();
    // Scroll so that the fixed picture point lands under the same point again; the centre may
    // have moved as scroll bars came or went.
    const QPointF origin = viewportPoint.value_or(centre()) - fixed * Scale();
    // Inverts OriginAlong's scrolled case, origin = margin - scroll. Zoom 200 % around (300, 200)
    // over picture point (400, 300) gives origin (-500, -400) and scroll values (505, 405). When
    // the picture fits, the range is 0, the value clamps to 0, and the picture is centred instead.
    horizontalScrollBar()->setValue(int(std::lround(ShadowMargin - origin.x())));
    verticalScrollBar()->setValue(int(std::lround(ShadowMargin - origin.y())));
    viewport()->update();
}

void TImageView::UserZoom(double percent, QPointF viewportPoint)
{
    if (!HasPicture())
        return;
    // The bounds widen to include the current zoom, so a zoom already outside 1..3200 (FitZoom may
    // give 0.01) is not jumped to a limit. At 0.5 %, zooming out clamps back to 0.5 and returns.
    percent = std::clamp(percent, std::min(MinimumZoom, ZoomPercent), std::max(MaximumZoom, ZoomPercent));
    if (percent == ZoomPercent)
        return;
    // Any user zoom ends automatic fitting.
    AutoFitting = false;
    ZoomAround(percent, viewportPoint);
    emit ZoomChanged(percent);
}

void TImageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Sets the zoom directly, not through ZoomAround; the scroll values are only clamped to the
    // new ranges.
    if (AutoFitting && HasPicture())
        ZoomPercent = FitZoom();
    UpdateScrollBars();
}

// The deltas are not needed, because PictureOrigin reads the scroll bar values when painting.
void TImageView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TImageView::wheelEvent(QWheelEvent *event)
{
    // One notch is 120 units and multiplies the zoom by ZoomStep, about 1.41; two notches double
    // it. High-resolution wheels give fractions, such as 60 for about 1.19. A purely horizontal
    // scroll is not accepted.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    UserZoom(ZoomPercent * std::pow(ZoomStep, notches), event->position());
    event->accept();
}

QPoint TImageView::ClampedPicturePoint(QPointF viewportPoint) const
{
    const QPointF point = ViewToPicture(viewportPoint);
    // Clamped to 0..width inclusive, so that a selection corner can reach the picture's right and
    // bottom edges.
    return {std::clamp(int(std::lround(point.x())), 0, LogicalSize.width()),
            std::clamp(int(std::lround(point.y())), 0, LogicalSize.height())};
}

void TImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !HasPicture())
        return QAbstractScrollArea::mousePressEvent(event);
    if (Interaction == TMouseInteraction::Zoom) {
        const bool out = event->modifiers() & Qt::ShiftModifier;
        // A click zooms in one step and a Shift+click zooms out one step, around the clicked
        // point.
        UserZoom(out ? ZoomPercent / ZoomStep : ZoomPercent * ZoomStep, event->position());
    } else if (Interaction == TMouseInteraction::Select) {
        Selecting = true;
        SelectionAnchor = ClampedPicturePoint(event->position());
        // The old selection vanishes on press, but SelectionChanged waits for the first move.
        SelectionRect = QRect();
        viewport()->update();
    }
}

void TImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!Selecting)
        return QAbstractScrollArea::mouseMoveEvent(event);
    const QPoint corner = ClampedPicturePoint(event->position());
    // Built from min and abs so that its width is the exact distance between the points: anchor
    // (10,10) and corner (4,20) give (4,10) with size 6x10, and equal points give an empty
    // rectangle.
    const QRect spanned(QPoint(std::min(SelectionAnchor.x(), corner.x()), std::min(SelectionAnchor.y(), corner.y())),
                        QSize(std::abs(corner.x() - SelectionAnchor.x()), std::abs(corner.y() - SelectionAnchor.y())));
    // Moves within the same picture point cause no repaint or signal.
    if (spanned == SelectionRect)
        return;
    SelectionRect = spanned;
    viewport()->update();
    emit SelectionChanged(SelectionRect);
}

void TImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!Selecting)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    Selecting = false;
}

void TImageView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!PopupMenu)
        return QAbstractScrollArea::contextMenuEvent(event);
    PopupMenu->exec(event->globalPos());
}

void TImageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (!HasPicture()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    const QRect pictureRect = ShownPictureRect().toRect();
    const QRect visible = pictureRect & viewport()->rect();
    // An opaque picture hides what lies under it, so the background and the shadow are only
    // filled around it: filling the whole view under it again costs more than drawing it.
    const QRegion hidden = Source.hasAlphaChannel() ? QRegion() : QRegion(visible);
    FillOutside(painter, event->rect(), hidden, Qt::white);
    PaintShadow(painter, pictureRect, hidden);
    PaintPicture(painter, visible);
    PaintSelection(painter);
}

void TImageView::PaintShadow(QPainter &painter, const QRect &pictureRect, const QRegion &hidden) const
{
    // Layers of faint black, darker towards the picture, falling down and to the right within
    // the margin.
    constexpr int offset = 2;
    // With margin 5 and offset 2 there are 4 layers, growing the shifted picture rectangle by 3,
    // 2, 1 and 0; a pixel inside all of them receives four coats of alpha 22.
    constexpr int spread = ShadowMargin - offset;
    for (int layer = spread; layer >= 0; --layer)
        FillOutside(painter, pictureRect.translated(offset, offset).adjusted(-layer, -layer, layer, layer), hidden,
                    QColor(0, 0, 0, 22));
}

void TImageView::PaintPicture(QPainter &painter, const QRect &visible)
{
    if (visible.isEmpty())
        return;
    const QPoint origin = ShownPictureRect().topLeft().toPoint();
    const QRect needed = visible.translated(-origin); // in shown-picture coordinates
    const QSize shown = ShownSize();
    // When the source is larger than the shown size in either direction, the picture is shrunk,
    // and the smoothly scaled cached rendition is used; otherwise the visible part is drawn
    // straight from Source.
    if (Source.width() > shown.width() || Source.height() > shown.height()) {
        const QImage &rendition = RenditionFor(needed);
        // needed is in shown-picture coordinates; subtracting the rendition's top-left turns it
        // into coordinates within the rendition.
        painter.drawImage(visible.topLeft(), rendition, needed.translated(-RenditionRect.topLeft()));
        return;
    }
    // Source pixels per screen pixel; for a preview this measures the reduced image. A 100-pixel
    // source shown 400 wide gives 0.25, so 1/sx = 4 turns smoothing off and pixels are drawn
    // sharp.
    const double sx = double(Source.width()) / shown.width();
    const double sy = double(Source.height()) / shown.height();
    const QRectF source(needed.x() * sx, needed.y() * sy, needed.width() * sx, needed.height() * sy);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, 1 / sx < SharpPixelsScale);
    painter.drawImage(QRectF(visible), Source, source);
}

const QImage &TImageView::RenditionFor(const QRect &needed)
{
    // A rendition at the same zoom that covers the needed part is reused; after DropRendition the
    // zoom is 0, which never matches.
    if (RenditionZoom == ZoomPercent && RenditionRect.contains(needed))
        return Rendition;
    // Render half a view more on every side, so that scrolling a little needs no new rendition.
    const QSize view = viewport()->size();
    const QSize shown = ShownSize();
    // In an 800x600 view, needed (1000,1000, 800x600) grows to (600,700, 1600x1200) and is then
    // clipped to the shown picture.
    const QRect wanted = needed.adjusted(-view.width() / 2, -view.height() / 2, view.width() / 2, view.height() / 2)
                         & QRect(QPoint(0, 0), shown);
    const double sx = double(Source.width()) / shown.width();
    const double sy = double(Source.height()) / shown.height();
    // toAlignedRect rounds outward to whole source pixels.
    const QRect source = QRectF(wanted.x() * sx, wanted.y() * sy, wanted.width() * sx, wanted.height() * sy)
                             .toAlignedRect() & Source.rect();
    // The whole picture is used without copying.
    const QImage part = source == Source.rect() ? Source : Source.copy(source);
    // The aspect ratio is ignored because ShownSize rounds each side separately, so sx and sy may
    // differ slightly.
    Rendition = part.scaled(wanted.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    RenditionRect = wanted;
    RenditionZoom = ZoomPercent;
    return Rendition;
}

void TImageView::DropRendition()
{
    Rendition = QImage();
    RenditionRect = QRect();
    RenditionZoom = 0;
}

void TImageView::PaintSelection(QPainter &painter) const
{
    if (SelectionRect.isEmpty())
        return;
    const QPointF origin = PictureOrigin();
    const QRectF shown(origin + QPointF(SelectionRect.topLeft()) * Scale(), QSizeF(SelectionRect.size()) * Scale());
    // Shrinks by one so that the 1-pixel outline stays on the selection's own last pixels.
    const QRectF outline = shown.adjusted(0, 0, -1, -1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(outline);
    // The black dashes lie over a solid white line, so the outline shows on both light and dark
    // pictures.
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(outline);
}
