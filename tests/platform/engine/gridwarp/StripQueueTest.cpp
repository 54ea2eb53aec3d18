// Finished strips wait for the writer in a queue of bounded size: the warp
// waits while it is full, and never once the writer has stopped.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/engine/gridwarp/StripQueue.h"

namespace vel {
namespace {

using namespace std::chrono_literals;

// A strip of one row whose cells are all 1.0. The tests tell strips apart by firstRow alone, and
// the cell count is what fills the queue.
Strip StripOf(int firstRow, std::size_t cells) {
    Strip strip;
    strip.firstRow = firstRow;
    strip.rows = 1;
    strip.floats.assign(cells, 1.0f);
    return strip;
}

TEST(StripQueue, AFullQueueHoldsTheWarpUntilTheWriterTakesAStrip) {
    StripQueue queue(100);
    queue.Push(StripOf(0, 60));
    std::atomic<bool> pushed{false};
    // With 60 cells queued, 60 more would pass the limit of 100, so this Push has to wait. It
    // needs a thread of its own: on the test's thread nobody would be left to call Pop.
    std::thread warp([&] {
        queue.Push(StripOf(1, 60));
        pushed = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(pushed) << "160 cells in a queue of 100";
    const auto first = queue.Pop(1s);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->firstRow, 0);
    warp.join();
    EXPECT_TRUE(pushed);
    queue.Close();
    EXPECT_FALSE(queue.Ended()) << "one strip is still there";
    const auto second = queue.Pop(1s);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->firstRow, 1);
    EXPECT_TRUE(queue.Ended());
    EXPECT_FALSE(queue.Pop(1s)) << "at the end Pop does not wait";
}

TEST(StripQueue, AStripLargerThanTheQueueGoesInAlone) {
    StripQueue queue(10);
    queue.Push(StripOf(0, 50));
    // The Push above ran on this same thread with 50 cells for a limit of 10, so it could return
    // only because an empty queue takes a strip of any size.
    const auto strip = queue.Pop(0ms);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->CellCount(), 50u);
    EXPECT_FALSE(queue.Pop(10ms)) << "nothing came";
}

TEST(StripQueue, AbandoningReleasesAWaitingWarpAndDropsWhatComes) {
    StripQueue queue(100);
    queue.Push(StripOf(0, 100));
    std::thread warp([&] {
        queue.Push(StripOf(1, 100));
        queue.Push(StripOf(2, 100));
    });
    // The sleep makes it likely that the first Push is already waiting. If Abandon comes sooner,
    // both strips are dropped on arrival and the checks below hold as well.
    std::this_thread::sleep_for(20ms);
    queue.Abandon();
    warp.join();
    queue.Close();
    // Strip 0 was never popped, so Ended also shows that Abandon discards what was already queued.
    EXPECT_TRUE(queue.Ended());
    EXPECT_FALSE(queue.Pop(0ms));
}

}  // namespace
}  // namespace vel
