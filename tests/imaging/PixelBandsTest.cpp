/*
 * Checks ForEachRowBand, which hands row ranges [first, end) of a job to a callback, possibly on
 * several threads, and two helpers that prepare pictures for processing. The band tests count
 * visits per row under a mutex, since callbacks may run at once, and one test shows bands still
 * finish while the global thread pool is fully occupied. InProcessingFormat and PrepareTarget are
 * judged by whether they keep the existing pixel buffer.
 */
#include "PixelBands.h"
#include "ProcessorTestPictures.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QSemaphore>

#include <mutex>
#include <vector>

namespace {

// One case: rows, pixels in each row (the size of the job) and the thread count to allow.
struct TBandCase {
    int rows;
    qint64 pixelsPerRow;
    int threads;
};

void PrintTo(const TBandCase &c, std::ostream *out)
{
    *out << c.rows << " rows of " << c.pixelsPerRow << " on " << c.threads << " threads";
}

class ForEachRowBandTest : public testing::TestWithParam<TBandCase> {};

TEST_P(ForEachRowBandTest, CoversEveryRowExactlyOnce)
{
    const TBandCase c = GetParam();
    TThreadCount threads(c.threads);
    std::vector<int> visits(size_t(c.rows), 0);
    std::mutex guard;
    int calls = 0;
    // ASSERT inside the lambda returns from that call only; the range checks run before the lock
    // since they touch nothing shared.
    ForEachRowBand(c.rows, c.pixelsPerRow, [&](int first, int end) {
        ASSERT_LE(0, first);
        ASSERT_LT(first, end);
        ASSERT_LE(end, c.rows);
        std::lock_guard lock(guard);
        ++calls;
        for (int y = first; y < end; ++y)
            ++visits[size_t(y)];
    });
    // Every row visited exactly once: no band overlaps another and none is missing.
    EXPECT_EQ(std::vector<int>(size_t(c.rows), 1), visits);
    if (c.threads == 1) {
        // With one thread the whole job is a single band, and no rows means no call at all.
        EXPECT_EQ(c.rows > 0 ? 1 : 0, calls);
    }
}

// Cases span no rows, a single row with much work, fewer rows than threads, uneven splits such as
// 997 rows on 3 threads, and tiny jobs of 10 pixels a row.
INSTANTIATE_TEST_SUITE_P(Sizes, ForEachRowBandTest,
                         testing::Values(TBandCase{0, 1000, 4}, TBandCase{1, 1'000'000, 4},
                                         TBandCase{7, 1'000'000, 4}, TBandCase{1000, 1000, 1},
                                         TBandCase{1000, 1000, 2}, TBandCase{1000, 1000, 8},
                                         TBandCase{997, 6000, 3}, TBandCase{50, 10, 8}));

TEST(ForEachRowBand, SplitsLargeJobsWhenThreadsAreAllowed)
{
    TThreadCount threads(4);
    std::mutex guard;
    int calls = 0;
    ForEachRowBand(1000, 1000, [&](int, int) {
        std::lock_guard lock(guard);
        ++calls;
    });
    // 1000 rows of 1000 pixels on 4 threads must be split into more than one band.
    EXPECT_GT(calls, 1);
}

TEST(ForEachRowBand, FinishesWhileEveryPoolThreadIsBusy)
{
    TThreadCount threads(2);
    QSemaphore release;
    QSemaphore started;
    // Two blocking tasks occupy the global pool; started.acquire(2) waits until both run, so
    // ForEachRowBand begins with no free pool thread.
    for (int i = 0; i < 2; ++i)
        QThreadPool::globalInstance()->start([&] {
            started.release();
            release.acquire();
        });
    started.acquire(2);
    std::vector<int> visits(1000, 0);
    ForEachRowBand(1000, 1000, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            ++visits[size_t(y)];
    });
    // Releasing before waitForDone is required, or waitForDone would wait forever on the blocked
    // tasks.
    release.release(2);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(std::vector<int>(1000, 1), visits);
}

TEST(InProcessingFormat, KeepsThirtyTwoBitPicturesAndConvertsOthers)
{
    const QImage opaque = PictureOf(1, 1, {0xFF102030});
    const QImage kept = InProcessingFormat(opaque);
    // Same bits pointer: an RGB32 picture comes back sharing its data, with no copy.
    EXPECT_EQ(opaque.constBits(), kept.constBits());

    const QImage packed = opaque.convertToFormat(QImage::Format_RGB888);
    const QImage fromPacked = InProcessingFormat(packed);
    EXPECT_EQ(QImage::Format_RGB32, fromPacked.format());
    EXPECT_EQ(0xFF102030u, fromPacked.pixel(0, 0));

    const QImage premultiplied = PictureOf(1, 1, {0x80402010}, QImage::Format_ARGB32)
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage fromPremultiplied = InProcessingFormat(premultiplied);
    EXPECT_EQ(QImage::Format_ARGB32, fromPremultiplied.format());
    EXPECT_EQ(0x80u, uint32_t(qAlpha(fromPremultiplied.pixel(0, 0))));
}

TEST(PrepareTarget, KeepsTheBufferOfAMatchingTargetOnly)
{
    QImage target(4, 3, QImage::Format_RGB32);
    const uchar *buffer = target.constBits();
    PrepareTarget(target, 4, 3, QImage::Format_RGB32);
    // Same size and format keeps the buffer; a change of either gives a target of the asked size
    // and format.
    EXPECT_EQ(buffer, target.constBits());
    PrepareTarget(target, 3, 4, QImage::Format_RGB32);
    EXPECT_EQ(QSize(3, 4), target.size());
    PrepareTarget(target, 3, 4, QImage::Format_ARGB32);
    EXPECT_EQ(QImage::Format_ARGB32, target.format());
}

} // namespace
