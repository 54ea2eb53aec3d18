#include "platform/engine/threads/WorkerPool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>

namespace vel::threads {
namespace {

// Tasks that each wait until `together` of them run at once: they can only
// finish if the pool starts that many threads.
struct Gathering {
    explicit Gathering(int count) : together(count) {}

    int together;
    std::mutex mutex;
    std::condition_variable arrived;
    int running = 0;
    int mostAtOnce = 0;
    std::set<int> workers;

    void Task(int worker) {
        std::unique_lock lock(mutex);
        workers.insert(worker);
        mostAtOnce = std::max(mostAtOnce, ++running);
        arrived.notify_all();
        arrived.wait(lock, [this] { return mostAtOnce >= together; });
        --running;
    }
};

TEST(WorkerPoolTest, StartsThreadsAsTasksNeedThemUpToItsLimit) {
    struct Case {
        const char* name;
        int limit;
        int tasks;
        int together;  // tasks that must run at once
        int started;   // threads the pool is expected to have started
    };
    const Case cases[] = {
        {"one task", 8, 1, 1, 1},
        {"as many tasks as threads", 4, 4, 4, 4},
        {"more tasks than threads", 3, 12, 3, 3},
        {"a limit of one", 1, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gathering gathering(c.together);
        std::atomic<int> done{0};
        {
            WorkerPool pool(c.limit);
            for (int i = 0; i < c.tasks; ++i) {
                pool.Submit([&](int worker) {
                    gathering.Task(worker);
                    ++done;
                });
            }
            // The destructor runs what is still queued.
        }
        EXPECT_EQ(done.load(), c.tasks);
        EXPECT_LE(gathering.mostAtOnce, c.limit);
        EXPECT_EQ(static_cast<int>(gathering.workers.size()), c.started);
        for (int worker : gathering.workers) EXPECT_LT(worker, c.limit);
    }
}

// A batch of small requests makes a pool for each: the kernel's thread ids
// show whether each pool started threads of its own.
TEST(WorkerPoolTest, PoolsOneAfterAnotherShareTheirThreads) {
    constexpr int kPools = 40;
    constexpr int kLimit = 3;
    std::mutex mutex;
    std::set<pid_t> threadIds;
    for (int i = 0; i < kPools; ++i) {
        Gathering gathering(kLimit);
        WorkerPool pool(kLimit);
        for (int task = 0; task < kLimit; ++task) {
            pool.Submit([&](int worker) {
                {
                    std::lock_guard lock(mutex);
                    threadIds.insert(gettid());
                }
                gathering.Task(worker);
            });
        }
    }
    EXPECT_EQ(static_cast<int>(threadIds.size()), kLimit);
}

}  // namespace
}  // namespace vel::threads
