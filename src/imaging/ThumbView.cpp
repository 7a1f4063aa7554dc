/*
 * Shows each entry as a fixed-size cell, either in one scrolling row or in rows of FColumns
 * columns, and fetches thumbnails from the shared cache by path. Entries are indexed by position
 * in FEntries, and FPositions maps each path back to its position so that ThumbnailReady can find
 * the entry. Changes to the entries queue a single UpdateLayout, which sets the scroll ranges and
 * restarts the requests from the visible range. At most MaxAsked() requests are outstanding at
 * once (FAsked counts entries in the Asked state), and each arriving thumbnail frees a slot for
 * the next one. Painting notices thumbnails the cache has dropped and queues a new round of
 * requests.
 */
#include "ThumbView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QThread>

#include <algorithm>

namespace {

const QColor Cream(255, 251, 240);
const QColor SelectionColor(Qt::red);
constexpr int SelectionWidth = 3;
// Beyond the visible entries, thumbnails are made ahead for this many entries on either side.
constexpr int PrefetchRadius = 500;

// Enough thumbnails asked for at once to keep every worker busy, few enough that a scroll or
// another folder is served soon.
int MaxAsked()
{
    // The max guards against a thread count below 1; with 8 threads, 16 requests may be in flight.
    return 2 * std::max(1, QThread::idealThreadCount());
}

// The picture fitted into the area, never enlarged, centred.
QRect FittedRect(QSize picture, const QRect &area)
{
    // A 200x100 picture in a 124x78 area scales by min(0.62, 0.78) to 124x62 and is centred 8
    // pixels down; a smaller picture keeps its size.
    if (picture.width() > area.width() || picture.height() > area.height())
        picture.scale(area.size(), Qt::KeepAspectRatio);
    return {area.left() + (area.width() - picture.width()) / 2, area.top() + (area.height() - picture.height()) / 2,
            picture.width(), picture.height()};
}

} // namespace

TThumbView::TThumbView(TThumbnailCache &cache, QWidget *parent) : QAbstractScrollArea(parent), FCache(cache)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    // Every view sharing the cache hears every thumbnail; ThumbnailReady ignores paths that are
    // not its own.
    connect(&FCache, &TThumbnailCache::ThumbnailReady, this, &TThumbView::ThumbnailReady);
}

void TThumbView::Clear()
{
    FEntries.clear();
    FPositions.clear();
    FSelected = -1;
    // Requests still running keep running, but their paths are no longer in FPositions, so their
    // replies are ignored.
    FAsked = 0;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    ScheduleLayout();
}

int TThumbView::AppendEntry(const QString &path, const QString &topCaption, const QString &bottomCaption)
{
    FEntries.push_back({path, topCaption, bottomCaption});
    const int position = Count() - 1;
    // If a path is appended twice, the later position replaces the earlier one in the map.
    FPositions.insert(path, position);
    ScheduleLayout();
    return position;
}

void TThumbView::RemoveEntry(int position)
{
    if (position < 0 || position >= Count())
        return;
    // Keeps FAsked equal to the number of Asked entries, so a removed request does not hold a slot
    // forever.
    if (FEntries[position].state == TState::Asked)
        --FAsked;
    FEntries.erase(FEntries.begin() + position);
    // Every later position shifts down by one, so the map is rebuilt from scratch.
    FPositions.clear();
    for (int later = 0; later < Count(); ++later)
        FPositions.insert(FEntries[later].path, later);
    if (FSelected == position)
        FSelected = -1;
    else if (FSelected > position)
        --FSelected;
    ScheduleLayout();
}

QString TThumbView::InfoCaption(int position) const
{
    const TEntry &entry = FEntries[position];
    // A width of 0 means the picture has not been described yet; otherwise the result reads like
    // "640x480x24bit".
    if (entry.width <= 0)
        return {};
    return QStringLiteral("%1x%2x%3bit").arg(entry.width).arg(entry.height).arg(entry.bitCount);
}

void TThumbView::Select(int position)
{
    MoveSelection(position, true);
}

void TThumbView::SetHighlight(int position)
{
    MoveSelection(position, false);
}

void TThumbView::MoveSelection(int position, bool raise)
{
    // A click on a gap passes -1 here, so it leaves the current selection as it is.
    if (position < 0 || position >= Count() || position == FSelected)
        return;
    const int previous = FSelected;
    FSelected = position;
    // Both cells are repainted so that the red frame moves.
    if (previous >= 0)
        UpdateEntry(previous);
    UpdateEntry(position);
    EnsureVisible(position);
    if (raise)
        emit ImageSelect(position);
}

void TThumbView::SetGridColumns(int columns)
{
    if (columns == FColumns)
        return;
    // A negative count becomes 0, the single row; the layout is done now, not queued, so that
    // EnsureVisible sees the new ranges.
    FColumns = std::max(0, columns);
    UpdateLayout();
    if (FSelected >= 0)
        EnsureVisible(FSelected);
}

int TThumbView::ColumnsThatFit() const
{
    const int width = this->width() - verticalScrollBar()->sizeHint().width();
    // A leading Gap plus one Pitch per column; with 585 pixels left, (585 - 4) / 132 gives 4.
    return std::max(1, (width - Gap) / Pitch);
}

QRect TThumbView::EntryRect(int position) const
{
    const int column = FColumns > 0 ? position % FColumns : position;
    const int row = FColumns > 0 ? position / FColumns : 0;
    // Content coordinates, minus the scroll offsets, give viewport coordinates.
    return {Gap + column * Pitch - horizontalScrollBar()->value(), Gap + row * Pitch - verticalScrollBar()->value(),
            CellSize, CellSize};
}

int TThumbView::EntryAt(QPoint viewportPoint) const
{
    const QPoint content = viewportPoint + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (content.x() < Gap || content.y() < Gap)
        return -1;
    const int column = (content.x() - Gap) / Pitch;
    const int row = (content.y() - Gap) / Pitch;
    // A remainder of CellSize or more falls in the gap after a cell: content x 134 gives 130 and
    // so -1, while x 140 gives 4, inside column 1.
    if ((content.x() - Gap) % Pitch >= CellSize || (content.y() - Gap) % Pitch >= CellSize)
        return -1;
    // Rejects points right of the last grid column, or below the single row.
    if (FColumns > 0 ? column >= FColumns : row > 0)
        return -1;
    const int position = FColumns > 0 ? row * FColumns + column : column;
    return position < Count() ? position : -1;
}

void TThumbView::ScheduleLayout()
{
    viewport()->update();
    // Many appends in one event-loop turn share a single queued UpdateLayout, while each still
    // asks for a repaint.
    if (FLayoutPending)
        return;
    FLayoutPending = true;
    QMetaObject::invokeMethod(this, &TThumbView::UpdateLayout, Qt::QueuedConnection);
}

void TThumbView::UpdateLayout()
{
    // The flag is cleared first, so a ScheduleLayout made during the layout queues another one.
    FLayoutPending = false;
    UpdateScrollRanges();
    viewport()->update();
    RestartThumbnails();
}

void TThumbView::UpdateScrollRanges()
{
    // Ceiling division: 10 entries in 4 columns need 3 rows.
    const int rows = FColumns > 0 ? (Count() + FColumns - 1) / FColumns : 1;
    const int columns = FColumns > 0 ? FColumns : Count();
    const QSize content(Gap + columns * Pitch, Gap + rows * Pitch);
    const QSize shown = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - shown.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - shown.height()));
    horizontalScrollBar()->setPageStep(shown.width());
    verticalScrollBar()->setPageStep(shown.height());
    horizontalScrollBar()->setSingleStep(Pitch / 2);
    verticalScrollBar()->setSingleStep(Pitch / 2);
}

// Starts again from the visible entries, after the view has moved.
void TThumbView::RestartThumbnails()
{
    const auto [first, last] = VisibleRange();
    // The cursors start just outside the visible range, and AskForThumbnails moves them outward.
    FAfterCursor = last + 1;
    FBeforeCursor = first - 1;
    AskForThumbnails();
}

std::pair<int, int> TThumbView::VisibleRange() const
{
    // {0, -1} makes every loop over the range run zero times.
    if (FEntries.empty())
        return {0, -1};
    const QSize shown = viewport()->size();
    int first = 0;
    int last = 0;
    if (FColumns > 0) {
        const int top = verticalScrollBar()->value();
        first = top / Pitch * FColumns;
        // Includes the partly shown row below: top 300, height 500 and 4 columns give positions 8
        // to 27 before clamping to the last entry.
        last = ((top + shown.height()) / Pitch + 1) * FColumns - 1;
    } else {
        const int left = horizontalScrollBar()->value();
        first = left / Pitch;
        last = (left + shown.width()) / Pitch;
    }
    return {std::min(first, Count() - 1), std::min(last, Count() - 1)};
}

// Asks for the visible thumbnails first, then for those nearest to them, a few at a time.
void TThumbView::AskForThumbnails()
{
    const auto [first, last] = VisibleRange();
    for (int position = first; position <= last && FAsked < MaxAsked(); ++position)
        Ask(position);
    // Alternates one entry after and one before, up to PrefetchRadius beyond the visible range.
    // The cursors persist between calls, so each reply continues where the last call stopped.
    // Entries found in the cache use no slot, so the loop ends on the radius or the budget.
    while (FAsked < MaxAsked()) {
        const bool after = FAfterCursor < Count() && FAfterCursor <= last + PrefetchRadius;
        const bool before = FBeforeCursor >= 0 && FBeforeCursor >= first - PrefetchRadius;
        if (!after && !before)
            break;
        if (after)
            Ask(FAfterCursor++);
        if (before && FAsked < MaxAsked())
            Ask(FBeforeCursor--);
    }
}

void TThumbView::Ask(int position)
{
    TEntry &entry = FEntries[position];
    if (entry.state != TState::Missing)
        return;
    // A thumbnail already in memory is taken at once, with no request and no slot used.
    if (const TThumbnail *made = FCache.Find(entry.path)) {
        TakeThumbnail(entry, *made);
        UpdateEntry(position);
        return;
    }
    entry.state = TState::Asked;
    ++FAsked;
    FCache.Request(entry.path);
}

void TThumbView::ThumbnailReady(const QString &path)
{
    const int position = FPositions.value(path, -1);
    if (position < 0 || FEntries[position].state != TState::Asked)
        return; // a thumbnail of a folder no longer shown, or asked for by another view
    --FAsked;
    TEntry &entry = FEntries[position];
    // The state is reset before the lookup, so if the cache holds nothing for the path, the entry
    // stays Missing and can be asked for again.
    entry.state = TState::Missing;
    if (const TThumbnail *made = FCache.Find(path))
        TakeThumbnail(entry, *made);
    UpdateEntry(position);
    // Refills the slot this reply freed.
    AskForThumbnails();
}

void TThumbView::TakeThumbnail(TEntry &entry, const TThumbnail &thumbnail)
{
    // Only the description is copied; the image stays in the cache and is looked up again at each
    // draw.
    entry.width = thumbnail.width;
    entry.height = thumbnail.height;
    entry.bitCount = thumbnail.bitCount;
    entry.readable = thumbnail.Readable();
    entry.state = TState::Made;
}

void TThumbView::EnsureVisible(int position)
{
    if (FLayoutPending)
        UpdateScrollRanges(); // the thumbnails are asked for once the layout is done
    const QRect cell = EntryRect(position);
    const QRect shown = viewport()->rect();
    QScrollBar *bar = FColumns > 0 ? verticalScrollBar() : horizontalScrollBar();
    const int before = FColumns > 0 ? cell.top() : cell.left();
    const int after = FColumns > 0 ? cell.bottom() - shown.bottom() : cell.right() - shown.right();
    // Scrolls only along the layout's axis, so the cell ends up Gap pixels from whichever viewport
    // edge it crossed or came too near.
    if (before < Gap)
        bar->setValue(bar->value() + before - Gap);
    else if (after > -Gap)
        bar->setValue(bar->value() + after + Gap);
}

void TThumbView::UpdateEntry(int position)
{
    // Widened by SelectionWidth because the red frame is drawn outside the cell.
    viewport()->update(EntryRect(position).adjusted(-SelectionWidth, -SelectionWidth, SelectionWidth, SelectionWidth));
}

void TThumbView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges and the visible range depend on the viewport size, so the layout is redone
    // at once.
    UpdateLayout();
}

void TThumbView::scrollContentsBy(int, int)
{
    // EntryRect reads the scroll bars directly, so the whole viewport is repainted and requests
    // restart from the new visible range.
    viewport()->update();
    RestartThumbnails();
}

void TThumbView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto [first, last] = VisibleRange();
    bool evicted = false;
    for (int position = first; position <= last; ++position) {
        if (!event->rect().intersects(EntryRect(position).adjusted(-SelectionWidth, -SelectionWidth, SelectionWidth, SelectionWidth)))
            continue;
        DrawEntry(painter, position);
        // DrawPicture marks entries whose thumbnails were evicted as Missing; they are asked for
        // again after painting, not during it.
        evicted = evicted || FEntries[position].state == TState::Missing;
    }
    if (evicted)
        QMetaObject::invokeMethod(this, &TThumbView::AskForThumbnails, Qt::QueuedConnection);
}

void TThumbView::DrawEntry(QPainter &painter, int position)
{
    TEntry &entry = FEntries[position];
    const QRect cell = EntryRect(position);
    const int line = fontMetrics().height();
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    const QRect top(inner.left(), inner.top(), inner.width(), line);
    const QRect bottom(inner.left(), inner.bottom() - line + 1, inner.width(), line);
    const QRect info = bottom.translated(0, -line);
    // With a line height of 16, the picture area is 124 x 78, between the top caption and the
    // information line.
    const QRect picture(inner.left() + 1, top.bottom() + 1, inner.width() - 2, info.top() - top.bottom() - 1);

    painter.fillRect(cell, Qt::white);
    DrawPicture(painter, entry, picture);
    painter.setPen(Qt::black);
    painter.drawText(top, Qt::AlignCenter, entry.topCaption);
    painter.drawText(info, Qt::AlignCenter, InfoCaption(position));
    painter.fillRect(bottom, Cream);
    painter.drawText(bottom, Qt::AlignCenter, fontMetrics().elidedText(entry.bottomCaption, Qt::ElideMiddle, bottom.width() - 4));
    painter.setBrush(Qt::NoBrush);
    // The -1 keeps the one-pixel border inside the cell.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    if (position == FSelected) {
        // Four bars, each SelectionWidth thick, surround the cell on the outside.
        const QRect frame = cell.adjusted(-SelectionWidth, -SelectionWidth, SelectionWidth, SelectionWidth);
        painter.fillRect(QRect(frame.topLeft(), QSize(frame.width(), SelectionWidth)), SelectionColor);
        painter.fillRect(QRect(frame.left(), cell.bottom() + 1, frame.width(), SelectionWidth), SelectionColor);
        painter.fillRect(QRect(frame.left(), cell.top(), SelectionWidth, cell.height()), SelectionColor);
        painter.fillRect(QRect(cell.right() + 1, cell.top(), SelectionWidth, cell.height()), SelectionColor);
    }
}

void TThumbView::DrawPicture(QPainter &painter, TEntry &entry, const QRect &area)
{
    // Missing and Asked entries show an empty area until their thumbnail is made.
    if (entry.state != TState::Made)
        return;
    if (!entry.readable) {
        painter.setPen(Qt::darkGray);
        painter.drawRect(area.adjusted(8, 4, -9, -5));
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("cannot read"));
        return;
    }
    const TThumbnail *made = FCache.Find(entry.path);
    if (!made) {
        entry.state = TState::Missing; // pushed out of the memory cache; made again
        return;
    }
    painter.drawImage(FittedRect(made->image.size(), area), made->image);
}

void TThumbView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Select(EntryAt(event->position().toPoint()));
    QAbstractScrollArea::mousePressEvent(event);
}

void TThumbView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int position = EntryAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && position >= 0)
        emit ImageDoubleClick(position);
}

void TThumbView::keyPressEvent(QKeyEvent *event)
{
    const int row = FColumns > 0 ? FColumns : 1;
    const auto [first, last] = VisibleRange();
    // One page is the number of visible positions minus one, and at least 1.
    const int page = std::max(1, last - first);
    int target = FSelected;
    switch (event->key()) {
    case Qt::Key_Left: target = FSelected - 1; break;
    case Qt::Key_Right: target = FSelected + 1; break;
    case Qt::Key_Up: target = FSelected - row; break;
    case Qt::Key_Down: target = FSelected + row; break;
    case Qt::Key_PageUp: target = std::max(0, FSelected - page); break;
    case Qt::Key_PageDown: target = std::min(Count() - 1, FSelected + page); break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = Count() - 1; break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    // With nothing selected, any navigation key selects the first entry; targets past either end
    // are ignored by Select.
    Select(FSelected < 0 ? 0 : target);
}
