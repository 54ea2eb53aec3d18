#pragma once
// A thread of work taken from the process's parked threads: when its work
// returns, the thread waits for the next work instead of ending, so that a
// run of many small requests starts its threads once, not for each request,
// and what a library keeps for a thread (PROJ's context and its open
// database) serves the next work too. A new thread is started only when no
// parked one is free; beyond a limit, a thread whose work ends ends too.
// The parked threads hold back the termination signals, so that a signal
// reaches a thread of the caller's, which can defer it.

#include <exception>
#include <functional>
#include <memory>

namespace vel::threads {

class PooledThread {
public:
    PooledThread() = default;
    // Starts work on a parked thread, or on a new one.
    explicit PooledThread(std::function<void()> work);
    // Waits for the work, as Wait does.
    ~PooledThread();
    PooledThread(PooledThread&&) noexcept;
    PooledThread& operator=(PooledThread&&) noexcept;
    PooledThread(const PooledThread&) = delete;
    PooledThread& operator=(const PooledThread&) = delete;

    // Returns once the work has returned and its thread is parked again.
    void Wait();
    // Waits, then throws what the work threw, if anything.
    void Join();

    // The threads the process has started for such work so far.
    static int StartedThreads();
    // The threads parked now, and the most kept parked at once.
    static int ParkedThreads();
    static int MostParked();

    struct Completion;

private:
    std::shared_ptr<Completion> completion_;
};

}  // namespace vel::threads
