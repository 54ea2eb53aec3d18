/*
 * Runs functions on detached threads that outlive them and are lent out again. Start hands a Job
 * to the most recently parked thread, or to a new one that enters Serve; Serve runs it, parks
 * itself, then reports through the Completion that handle and job share. Park's mutex_ guards the
 * idle list and the count, while each parked thread's own mutex guards its job slot.
 */
#include "platform/engine/threads/PooledThread.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace vel::threads {

// Owned jointly by the handle and the job, so Finish can still notify after a woken waiter has
// dropped its handle. Once done is set it stays set, and a second Wait returns at once.
struct PooledThread::Completion {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;

    void Finish(std::exception_ptr error) {
        {
            std::lock_guard lock(mutex);
            failure = std::move(error);
            done = true;
        }
        finished.notify_all();
    }

    void Wait() {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done; });
    }
};

namespace {

using Completion = PooledThread::Completion;

struct Job {
    std::function<void()> work;
    std::shared_ptr<Completion> completion;
};

// A parked thread waiting for its next job.
struct ParkedThread {
    std::mutex mutex;
    std::condition_variable woken;
    // Doubles as the wake condition: a job put here before its thread sleeps is seen by has_value,
    // so an early notify loses nothing.
    std::optional<Job> job;
};

// Changes the mask of the calling thread alone, so Serve calls it on the thread it runs on; the
// caller of Start keeps its own mask.
void HoldBackTerminationSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

class Park {
public:
    static Park& OfProcess() {
        // Never destroyed: parked threads wait on it until the process ends.
        static Park* const park = new Park;
        return *park;
    }

    void Start(Job job) {
        ParkedThread* parked = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                // Taken off the list under mutex_, so no other Start can give this thread a second
                // job.
                parked = idle_.back();
                idle_.pop_back();
            } else {
                ++started_;
            }
        }
        if (parked == nullptr) {
            std::thread([this, first = std::move(job)]() mutable { Serve(std::move(first)); }).detach();
            return;
        }
        {
            std::lock_guard lock(parked->mutex);
            parked->job = std::move(job);
        }
        parked->woken.notify_one();
    }

    int Started() const {
        std::lock_guard lock(mutex_);
        return started_;
    }

    int ParkedNow() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(idle_.size());
    }

    int MostParked() const { return mostParked_; }

private:
    // With 8 hardware threads up to 32 stay parked; with 2, or where the count is unknown and
    // reads 0, the floor of 16 holds.
    Park() : mostParked_(std::max(16, 4 * static_cast<int>(std::thread::hardware_concurrency()))) {
        // A forked child has none of the parked threads: it starts its own.
        pthread_atfork([] { OfProcess().mutex_.lock(); }, [] { OfProcess().mutex_.unlock(); },
                       [] {
                           // The lock taken before the fork gives the child a whole list and is
                           // released here; started_ keeps the parent's count.
                           Park& park = OfProcess();
                           park.idle_.clear();
                           park.mutex_.unlock();
                       });
    }

    void Serve(Job job) {
        HoldBackTerminationSignals();
        ParkedThread self;
        for (;;) {
            std::exception_ptr failure;
            try {
                job.work();
            } catch (...) {
                failure = std::current_exception();
            }
            job.work = nullptr;  // what the work captured goes before its waiter is told
            // Parked before the waiter is told, so that the next work finds it.
            const bool parks = ParkAgain(self);
            job.completion->Finish(std::move(failure));
            if (!parks) return;
            std::unique_lock lock(self.mutex);
            self.woken.wait(lock, [&self] { return self.job.has_value(); });
            job = std::move(*self.job);
            self.job.reset();
        }
    }

    bool ParkAgain(ParkedThread& self) {
        std::lock_guard lock(mutex_);
        if (static_cast<int>(idle_.size()) >= mostParked_) return false;
        idle_.push_back(&self);
        return true;
    }

    mutable std::mutex mutex_;
    std::vector<ParkedThread*> idle_;
    int started_ = 0;
    const int mostParked_;
};

}  // namespace

PooledThread::PooledThread(std::function<void()> work) : completion_(std::make_shared<Completion>()) {
    Park::OfProcess().Start({std::move(work), completion_});
}

// Waits without rethrowing, because a destructor must not throw: a failure that was not joined is
// dropped.
PooledThread::~PooledThread() { Wait(); }

PooledThread::PooledThread(PooledThread&& other) noexcept = default;

PooledThread& PooledThread::operator=(PooledThread&& other) noexcept {
    if (this != &other) {
        // Without this the old work would run on with no handle to wait for it; its failure is
        // dropped.
        Wait();
        completion_ = std::move(other.completion_);
    }
    return *this;
}

void PooledThread::Wait() {
    if (completion_) completion_->Wait();
}

void PooledThread::Join() {
    Wait();
    if (completion_ && completion_->failure) {
        // Taken out, so that a second Join returns quietly; no lock is needed, as the worker
        // leaves failure alone once done is set.
        std::exception_ptr failure = std::exchange(completion_->failure, nullptr);
        std::rethrow_exception(failure);
    }
}

int PooledThread::StartedThreads() { return Park::OfProcess().Started(); }

int PooledThread::ParkedThreads() { return Park::OfProcess().ParkedNow(); }

int PooledThread::MostParked() { return Park::OfProcess().MostParked(); }

}  // namespace vel::threads
