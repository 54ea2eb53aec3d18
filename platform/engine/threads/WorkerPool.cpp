/*
 * Queues tasks for workers that loop in Run; mutex_ guards the queue, the thread list, idle_ and
 * stopping_, and is released while a task runs.
 */
#include "platform/engine/threads/WorkerPool.h"

#include <algorithm>

namespace vel::threads {

WorkerPool::WorkerPool(int maxThreads) : maxThreads_(std::max(1, maxThreads)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waited for without mutex_, which the workers need to drain the queue.
    for (PooledThread& thread : threads_) thread.Wait();
}

void WorkerPool::Submit(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
        // Counts the new task with those not yet picked up: with one idle worker and one task
        // already waiting, 2 > 1 calls for another worker.
        const bool allBusy = static_cast<int>(queue_.size()) > idle_;
        if (allBusy && static_cast<int>(threads_.size()) < maxThreads_) {
            const int worker = static_cast<int>(threads_.size());
            threads_.emplace_back([this, worker] { Run(worker); });
        }
    }
    wake_.notify_one();
}

int WorkerPool::StartedThreads() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(threads_.size());
}

void WorkerPool::Run(int worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (queue_.empty()) return;  // stopping, with nothing left to run
        Task task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        task(worker);
        lock.lock();
    }
}

}  // namespace vel::threads
