#pragma once
// Threads that run tasks in the order they were submitted. A thread is
// taken only when a task finds every running one busy, up to a limit, so
// a small grid takes no more threads than it has work for. The threads are
// the process's parked ones (PooledThread), given back when the pool ends.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/threads/PooledThread.h"

namespace vel::threads {

class WorkerPool {
public:
    // A task is told which worker runs it (0 to maxThreads - 1), so that it
    // can use state of that worker's own without a lock.
    using Task = std::function<void(int worker)>;

    explicit WorkerPool(int maxThreads);
    // Runs the tasks still queued, then ends the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Tasks must not throw.
    void Submit(Task task);
    int MaxThreads() const { return maxThreads_; }
    int StartedThreads() const;

private:
    void Run(int worker);

    const int maxThreads_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    std::vector<PooledThread> threads_;
    int idle_ = 0;
    bool stopping_ = false;
};

}  // namespace vel::threads
