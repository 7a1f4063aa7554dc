/*
 * Drives TThumbView, a strip or grid of picture entries over a TThumbnailCache that fetches
 * thumbnails from a recording source and signals ThumbnailReady when one is ready. Tests append
 * entries with a path and two captions, then wait for the thumbnails before checking the info
 * caption, which stays empty until a thumbnail exists. Selection, keys and clicks, grid geometry,
 * the painted pixels, the order in which thumbnails are made and clearing are each checked through
 * the view's public queries and grabbed images.
 */
#include "TestFolder.h"
#include "ThumbView.h"
#include "ThumbnailTestSupport.h"
#include "FreedesktopThumbnails.h"

#include <QFileInfo>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ThumbViewTest : public testing::Test {
protected:
    TTestFolder Folder;
    TRecordingSource Recorder;
    // Members are built in declaration order: the cache needs the source and the view needs the
    // cache, and they are destroyed the other way round.
    TThumbnailCache Cache{Recorder.Source()};
    TThumbView View{Cache};

    // 600x160 fits one row of 128-pixel entries, which the geometry test relies on.
    ThumbViewTest() { View.resize(600, 160); }

    void AddPictures(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i);
            // The entry number is the top caption and the file name the bottom caption.
            View.AppendEntry(Folder.AddFile(name), QString::number(i), name);
        }
    }

    // Waits until the view has every thumbnail of the positions.
    void WaitForThumbnails(int first, int last)
    {
        QSignalSpy ready(&Cache, &TThumbnailCache::ThumbnailReady);
        const auto done = [&] {
            for (int position = first; position <= last; ++position)
                if (!View.HasThumbnail(position))
                    return false;
            return true;
        };
        // Rechecks every position after each ThumbnailReady; ten seconds without one fails the
        // test.
        while (!done())
            ASSERT_TRUE(ready.wait(10000));
    }
};

TEST_F(ThumbViewTest, EntriesKeepTheirPathsAndCaptions)
{
    View.AppendEntry(Folder.AddFile("b.jpg"), "0", "b.jpg");
    View.AppendEntry(Folder.AddFile("bad.jpg", "bad"), "1", "bad.jpg");
    ASSERT_EQ(View.Count(), 2);
    EXPECT_EQ(View.Path(1), Folder.PathOf("bad.jpg"));
    EXPECT_EQ(View.TopCaption(1), "1");
    EXPECT_EQ(View.BottomCaption(0), "b.jpg");
    EXPECT_EQ(View.InfoCaption(0), "") << "nothing is known before the thumbnail is made";

    WaitForThumbnails(0, 1);
    // Built from the thumbnail's width, height and bit count: 4000, 2000 and 24 give
    // 4000x2000x24bit.
    EXPECT_EQ(View.InfoCaption(0), "4000x2000x24bit");
    EXPECT_EQ(View.InfoCaption(1), "") << "an unreadable file says nothing";
    // Appending selects nothing.
    EXPECT_EQ(View.Selected(), -1);
}

TEST_F(ThumbViewTest, ACachedThumbnailIsShownWithoutDecoding)
{
    // The content is no picture, so a shown thumbnail can only have come from the cache.
    const QString picture = Folder.AddFile("cached.jpg", "not a picture at all");
    QImage image(128, 96, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    // Stored with the file's own modification time in seconds, so the entry matches.
    ASSERT_TRUE(WriteCachedThumbnail(picture, QFileInfo(picture).lastModified().toSecsSinceEpoch(), {image, 3000, 2250, 8}));
    View.AppendEntry(picture, "0", "cached.jpg");
    View.show();
    WaitForThumbnails(0, 0);
    EXPECT_EQ(View.InfoCaption(0), "3000x2250x8bit");
    EXPECT_TRUE(Recorder.Made().isEmpty());

    // The centre of the entry shows the cached magenta image.
    const QImage shown = View.viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(View.EntryRect(0).center()), QColor(Qt::magenta));
}

TEST_F(ThumbViewTest, SelectionRaisesImageSelectOnlyForANewValidPosition)
{
    AddPictures(3);
    QSignalSpy selected(&View, &TThumbView::ImageSelect);
    // Selecting the current position again, or a position outside 0 to Count()-1, raises nothing,
    // and SetHighlight moves the selection without the signal.
    View.Select(1);
    View.Select(1);
    View.Select(3);
    View.Select(-1);
    View.SetHighlight(2);
    EXPECT_EQ(View.Selected(), 2);
    View.Select(0);
    // Only Select(1) and Select(0) raised ImageSelect.
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 1);
    EXPECT_EQ(selected.at(1).at(0).toInt(), 0);
}

TEST_F(ThumbViewTest, ClicksAndKeysSelectAndADoubleClickIsReported)
{
    AddPictures(5);
    View.show();
    QSignalSpy doubleClicked(&View, &TThumbView::ImageDoubleClick);
    QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, View.EntryRect(2).center());
    EXPECT_EQ(View.Selected(), 2);
    // Two pixels right of the cell is the gap between entries.
    QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, View.EntryRect(2).topRight() + QPoint(2, 0));
    EXPECT_EQ(View.Selected(), 2) << "a click in the gap selects nothing";

    const struct {
        Qt::Key key;
        int selected;
    } keys[] = {{Qt::Key_Right, 3}, {Qt::Key_End, 4}, {Qt::Key_Right, 4}, {Qt::Key_Left, 3}, {Qt::Key_Home, 0}, {Qt::Key_Left, 0}};
    for (const auto &k : keys) {
        QTest::keyClick(&View, k.key);
        EXPECT_EQ(View.Selected(), k.selected) << k.key;
    }
    QTest::mouseDClick(View.viewport(), Qt::LeftButton, {}, View.EntryRect(1).center());
    ASSERT_EQ(doubleClicked.count(), 1);
    // ImageDoubleClick carries the position under the pointer.
    EXPECT_EQ(doubleClicked.first().first().toInt(), 1);
}

TEST_F(ThumbViewTest, OneRowOrRowsOfTheGivenColumns)
{
    AddPictures(7);
    // One row by default: a 4-pixel margin and a pitch of 132 (128-pixel cell plus a 4-pixel gap),
    // so entry 6 starts at 4 + 6 * 132 = 796.
    EXPECT_EQ(View.EntryRect(0), QRect(4, 4, 128, 128));
    EXPECT_EQ(View.EntryRect(6), QRect(4 + 6 * 132, 4, 128, 128));
    View.resize(600, 400);
    View.SetGridColumns(3);
    EXPECT_EQ(View.GridColumns(), 3);
    // With 3 columns entry 4 lies in row 1, column 1, so both coordinates are 4 + 132.
    EXPECT_EQ(View.EntryRect(4), QRect(4 + 132, 4 + 132, 128, 128));
    EXPECT_EQ(View.EntryAt(QPoint(4 + 132 + 10, 4 + 132 + 10)), 4);
    // A point past the third column hits no entry even inside the view.
    EXPECT_EQ(View.EntryAt(QPoint(4 + 3 * 132 + 10, 10)), -1) << "beyond the columns";
    // Row 2, column 1 would be position 7, past the last of the 7 entries.
    EXPECT_EQ(View.EntryAt(QPoint(4 + 132 + 10, 4 + 2 * 132 + 10)), 7 > 7 ? 7 : -1) << "beyond the last entry";
}

TEST_F(ThumbViewTest, TheSelectedEntryIsFramedInRed)
{
    AddPictures(2);
    View.show();
    View.Select(1);
    const QImage shown = View.viewport()->grab().toImage();
    const QRect cell = View.EntryRect(1);
    // Two pixels left of the cell lies in the gap, where the selection frame is drawn.
    EXPECT_EQ(shown.pixelColor(cell.left() - 2, cell.center().y()), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(cell.left(), cell.center().y()), QColor(Qt::black)) << "the border";
    EXPECT_EQ(shown.pixelColor(View.EntryRect(0).right() + 1, cell.center().y()), QColor(Qt::white))
        << "what the frame leaves of the gap";
    EXPECT_EQ(shown.pixelColor(cell.center().x(), cell.bottom() - 2), QColor(255, 251, 240)) << "the file name's cream";
}

TEST_F(ThumbViewTest, TheVisibleThumbnailsAreAskedForFirst)
{
    AddPictures(100);
    // Position 60 must end up inside the viewport, as checked below, and the viewport rect then
    // gives the visible positions.
    View.SetHighlight(60);
    const QRect shown = View.viewport()->rect();
    QList<int> visible;
    for (int position = 0; position < View.Count(); ++position)
        if (shown.intersects(View.EntryRect(position)))
            visible << position;
    ASSERT_FALSE(visible.isEmpty());
    ASSERT_TRUE(visible.contains(60));
    WaitForThumbnails(visible.first(), visible.last());

    const QStringList made = Recorder.Made();
    // Every visible position must be among the first visible.size() made, ahead of the earlier
    // positions appended before them.
    for (int i = 0; i < visible.size(); ++i)
        EXPECT_TRUE(made.mid(0, visible.size()).contains(View.Path(visible[i])))
            << "position " << visible[i] << " was not among the first made";
}

TEST_F(ThumbViewTest, ClearingDropsTheEntriesAndTheirPendingThumbnails)
{
    AddPictures(20);
    View.Select(3);
    // Clear empties the list and resets the selection to -1, and the queued requests of the old
    // entries go with them.
    View.Clear();
    EXPECT_EQ(View.Count(), 0);
    EXPECT_EQ(View.Selected(), -1);
    View.AppendEntry(Folder.AddFile("new.jpg"), "0", "new.jpg");
    WaitForThumbnails(0, 0);
    EXPECT_EQ(View.InfoCaption(0), "4000x2000x24bit");
    // Fewer than 20 made shows that queued requests were dropped; the exact count depends on how
    // far the cache got before Clear.
    EXPECT_LT(Recorder.Made().size(), 20) << "the old entries' thumbnails were not all made";
}

} // namespace
