#include "platform/engine/grid/InOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vel::grid {
namespace {

// Threads deliver their share of the items in shuffled order; the consumer
// must see every item once, in sequence, and never two at the same time.
TEST(InOrderTest, ItemsFinishedInAnyOrderAreConsumedInSequenceOneAtATime) {
    struct Case {
        const char* name;
        int threads;
        int items;
    };
    for (const Case& c : {Case{"one thread", 1, 200}, Case{"two threads", 2, 2000}, Case{"eight threads", 8, 20000}}) {
        SCOPED_TRACE(c.name);
        std::vector<int> order(static_cast<std::size_t>(c.items));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
        InOrder<int> inOrder;
        std::vector<int> consumed;
        std::atomic<int> consuming{0};
        std::atomic<int> overlaps{0};
        auto consume = [&](int item) {
            if (consuming.fetch_add(1) != 0) ++overlaps;
            consumed.push_back(item);
            consuming.fetch_sub(1);
        };
        std::vector<std::thread> threads;
        for (int t = 0; t < c.threads; ++t) {
            threads.emplace_back([&, t] {
                for (std::size_t i = t; i < order.size(); i += c.threads) inOrder.Deliver(order[i], order[i], consume);
            });
        }
        for (std::thread& thread : threads) thread.join();
        std::vector<int> expected(static_cast<std::size_t>(c.items));
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(consumed, expected);
        EXPECT_EQ(overlaps.load(), 0);
    }
}

// The item whose consumer failed is gone; the ones after it are handed on
// with the next delivery, not held up for good.
TEST(InOrderTest, AFailedConsumerDoesNotHoldUpTheItemsAfterIt) {
    InOrder<int> inOrder;
    std::vector<int> consumed;
    auto consume = [&](int item) {
        if (item == 1) throw std::runtime_error("disk full");
        consumed.push_back(item);
    };
    inOrder.Deliver(2, 2, consume);
    inOrder.Deliver(0, 0, consume);
    EXPECT_THROW(inOrder.Deliver(1, 1, consume), std::runtime_error);
    EXPECT_EQ(consumed, (std::vector<int>{0}));
    inOrder.Deliver(3, 3, consume);
    EXPECT_EQ(consumed, (std::vector<int>{0, 2, 3}));
}

}  // namespace
}  // namespace vel::grid
