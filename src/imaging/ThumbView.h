#pragma once

// A view of picture thumbnails: 128 x 128 cells with 4-pixel gaps on white, each with a black
// border, its position (top caption), its file name on cream (bottom caption) and the picture's
// size (information caption); the selected one framed in red. One scrolling row, or rows of a
// given number of columns. Entries hold paths only: the thumbnails come from the cache, the
// visible ones first, and are made on worker threads.

#include "Thumbnail.h"

#include <QAbstractScrollArea>
#include <QHash>

#include <vector>

class TThumbView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int CellSize = 128;
    static constexpr int Gap = 4;
    static constexpr int Pitch = CellSize + Gap;

    explicit TThumbView(TThumbnailCache &cache, QWidget *parent = nullptr);

    // Removes every entry; nothing is selected, and the thumbnails asked for them are dropped.
    void Clear();
    // Adds an entry at the end and returns its position.
    int AppendEntry(const QString &path, const QString &topCaption, const QString &bottomCaption);
    // Removes the entry at a position; the later entries move up and keep their captions.
    void RemoveEntry(int position);
    int Count() const { return static_cast<int>(FEntries.size()); }
    const QString &Path(int position) const { return FEntries[position].path; }
    const QString &TopCaption(int position) const { return FEntries[position].topCaption; }
    const QString &BottomCaption(int position) const { return FEntries[position].bottomCaption; }
    // "WIDTHxHEIGHTxBITSbit" once the picture has been looked at, else empty.
    QString InfoCaption(int position) const;
    // Whether the entry's thumbnail is made (and so drawn from the cache when visible).
    bool HasThumbnail(int position) const { return FEntries[position].state == TState::Made; }

    // The selected position, -1 for none.
    int Selected() const { return FSelected; }
    // Selects a position and raises ImageSelect; a position outside the entries, or the one
    // already selected, changes nothing.
    void Select(int position);
    // Moves the highlight to a position without raising ImageSelect.
    void SetHighlight(int position);

    // 0: all entries in one row; otherwise rows of that many columns.
    void SetGridColumns(int columns);
    int GridColumns() const { return FColumns; }
    // How many columns fit the view's width, beside the room of a vertical scroll bar; at least 1.
    int ColumnsThatFit() const;
    // Where the entry stands in the viewport.
    QRect EntryRect(int position) const;
    int EntryAt(QPoint viewportPoint) const;

signals:
    void ImageSelect(int position);
    void ImageDoubleClick(int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class TState { Missing, Asked, Made };
    struct TEntry {
        QString path;
        QString topCaption;
        QString bottomCaption;
        int width = 0;
        int height = 0;
        int bitCount = 0;
        bool readable = true;
        TState state = TState::Missing;
    };

    TThumbnailCache &FCache;
    std::vector<TEntry> FEntries;
    QHash<QString, int> FPositions;
    int FSelected = -1;
    int FColumns = 0;
    int FAsked = 0;        // thumbnails asked for and not yet made
    int FAfterCursor = 0;  // the next entries to look at after and before the visible ones
    int FBeforeCursor = -1;
    bool FLayoutPending = false;

    void ScheduleLayout();
    void UpdateLayout();
    void UpdateScrollRanges();
    void RestartThumbnails();
    std::pair<int, int> VisibleRange() const;
    void AskForThumbnails();
    void Ask(int position);
    void ThumbnailReady(const QString &path);
    void TakeThumbnail(TEntry &entry, const TThumbnail &thumbnail);
    void MoveSelection(int position, bool raise);
    void EnsureVisible(int position);
    void UpdateEntry(int position);
    void DrawEntry(QPainter &painter, int position);
    void DrawPicture(QPainter &painter, TEntry &entry, const QRect &area);
};
