/*
 * Checks that a thread can read and change its own niceness and time-slice length. Each test does
 * its work on a new thread through OnNewThread, so the changes end with that thread and never
 * reach the runner's thread. Values are copied out through captured references and checked only
 * after the join.
 */
#include "ThreadScheduling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

// Runs on a thread of its own, whose scheduling ends with it.
template <typename TWork>
void OnNewThread(TWork work)
{
    // Joining before returning keeps the references captured by work valid while it runs.
    std::thread(work).join();
}

TEST(ThreadSchedulingTest, AThreadTakesTheNicenessAndTheTurnsItAsksFor)
{
    const TThreadScheduling caller = ThisThreadsScheduling();
    TThreadScheduling before;
    TThreadScheduling after;
    bool set = false;
    OnNewThread([&] {
        before = ThisThreadsScheduling();
        // Niceness is raised by 5 but held at 19; the slice asked for is 20 ms in nanoseconds.
        set = SetThisThreadsScheduling({std::min(before.niceness + 5, 19), 20'000'000});
        after = ThisThreadsScheduling();
    });
    ASSERT_TRUE(set);
    EXPECT_EQ(before.niceness, caller.niceness) << "a new thread starts as its creator";
    EXPECT_EQ(after.niceness, std::min(before.niceness + 5, 19));
    // A slice read back as 0 is accepted too, for kernels that do not keep the length asked for.
    EXPECT_TRUE(after.sliceNanoseconds == 20'000'000 || after.sliceNanoseconds == 0)
        << "kept, or not kept at all by a kernel before 6.12: " << after.sliceNanoseconds;
    EXPECT_EQ(ThisThreadsScheduling().niceness, caller.niceness) << "the calling thread is left alone";
}

TEST(ThreadSchedulingTest, AskingForNoLengthGivesBackTheDefaultTurns)
{
    TThreadScheduling before;
    TThreadScheduling after;
    OnNewThread([&] {
        before = ThisThreadsScheduling();
        ASSERT_TRUE(SetThisThreadsScheduling({before.niceness, 20'000'000}));
        // A length of 0 asks for the default again; the value read afterwards must equal the one
        // the thread started with.
        ASSERT_TRUE(SetThisThreadsScheduling({before.niceness, 0}));
        after = ThisThreadsScheduling();
    });
    EXPECT_EQ(after.sliceNanoseconds, before.sliceNanoseconds);
}

} // namespace
