#pragma once
// Finished strips on their way from the warp's threads to the thread that
// writes them. It holds about cellLimit cells at most: beyond that the warp
// waits for the writer, so that a slow disk does not let strips pile up.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/engine/gridwarp/RowStrips.h"

namespace vel {

class StripQueue {
public:
    explicit StripQueue(std::size_t cellLimit) : cellLimit_(cellLimit) {}

    // Waits while the queue is full; once abandoned, drops the strip.
    void Push(Strip strip);
    // The next strip; none when none came within wait, or at the end.
    std::optional<Strip> Pop(std::chrono::milliseconds wait);
    // True once closed and every strip has been taken.
    bool Ended() const;
    // No more strips will come.
    void Close();
    // The writer stopped: nothing more is taken, nobody waits.
    void Abandon();

private:
    std::size_t cellLimit_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Strip> strips_;
    std::size_t cells_ = 0;
    bool closed_ = false;
    bool abandoned_ = false;
};

}  // namespace vel
