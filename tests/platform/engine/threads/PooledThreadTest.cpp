#include "platform/engine/threads/PooledThread.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace vel::threads {
namespace {

// Works that each wait until all of them run at once.
struct Meeting {
    explicit Meeting(int count) : expected(count) {}

    void Attend() {
        std::unique_lock lock(mutex);
        ++arrived;
        met.notify_all();
        met.wait(lock, [this] { return arrived >= expected; });
    }

    const int expected;
    std::mutex mutex;
    std::condition_variable met;
    int arrived = 0;
};

TEST(PooledThreadTest, WhatTheWorkThrowsReachesJoinAndTheThreadServesAgain) {
    PooledThread failing([] { throw std::runtime_error("the work failed"); });
    EXPECT_THROW(
        {
            try {
                failing.Join();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "the work failed");
                throw;
            }
        },
        std::runtime_error);
    const int started = PooledThread::StartedThreads();
    bool ran = false;
    PooledThread next([&] { ran = true; });
    next.Join();
    EXPECT_TRUE(ran);
    EXPECT_EQ(PooledThread::StartedThreads(), started);
}

// A parked thread that took a termination signal would run its handler while
// the caller holds signals back for a step that must happen whole.
TEST(PooledThreadTest, ItsThreadsHoldBackTheTerminationSignals) {
    sigset_t mask;
    sigemptyset(&mask);
    PooledThread reading([&] { pthread_sigmask(SIG_BLOCK, nullptr, &mask); });
    reading.Join();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) EXPECT_TRUE(sigismember(&mask, signal)) << signal;
}

// A process that forks after its threads were parked, and runs the engine in
// the child, must not hand the child's work to threads only the parent has.
TEST(PooledThreadTest, AForkedChildRunsWorkOnThreadsOfItsOwn) {
    PooledThread([] {}).Join();
    ASSERT_GT(PooledThread::ParkedThreads(), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);  // a child whose work never runs dies of the alarm
        bool ran = false;
        PooledThread work([&] { ran = true; });
        work.Join();
        _exit(ran ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(PooledThreadTest, KeepsNoMoreThanItsLimitParked) {
    const int count = PooledThread::MostParked() + 4;
    Meeting meeting(count);
    {
        std::vector<PooledThread> burst;
        for (int i = 0; i < count; ++i) burst.emplace_back([&] { meeting.Attend(); });
    }
    EXPECT_EQ(PooledThread::ParkedThreads(), PooledThread::MostParked());
}

}  // namespace
}  // namespace vel::threads
