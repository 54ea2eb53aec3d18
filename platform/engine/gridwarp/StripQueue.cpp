/*
 * Pushers and poppers wait on one condition variable under one mutex, so each change wakes all of
 * them to test their own condition again.
 */
#include "platform/engine/gridwarp/StripQueue.h"

#include <utility>

namespace vel {

void StripQueue::Push(Strip strip) {
    std::unique_lock lock(mutex_);
    // An empty queue takes a strip of any size; otherwise one larger than the limit would wait
    // forever.
    changed_.wait(lock, [&] { return abandoned_ || strips_.empty() || cells_ + strip.CellCount() <= cellLimit_; });
    if (abandoned_) return;
    cells_ += strip.CellCount();
    strips_.push_back(std::move(strip));
    changed_.notify_all();
}

std::optional<Strip> StripQueue::Pop(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    // Strips still queued after Close are handed out before the end is reported.
    if (!changed_.wait_for(lock, wait, [&] { return !strips_.empty() || closed_; }) || strips_.empty()) {
        return std::nullopt;
    }
    Strip strip = std::move(strips_.front());
    strips_.pop_front();
    cells_ -= strip.CellCount();
    changed_.notify_all();
    return strip;
}

bool StripQueue::Ended() const {
    std::lock_guard lock(mutex_);
    return closed_ && strips_.empty();
}

void StripQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

void StripQueue::Abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    strips_.clear();
    cells_ = 0;
    changed_.notify_all();
}

}  // namespace vel
