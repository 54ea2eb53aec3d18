#pragma once
// Hands items on in the order of their sequence numbers (0, 1, 2, ...) while
// several threads finish them in any order. Whichever thread delivers the
// next item hands it on, with any later ones already waiting, so no thread
// sleeps waiting for another; items are handed on one at a time.

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vel::grid {

template <typename Item>
class InOrder {
public:
    // consume(item) runs outside the lock, on this thread or on the one
    // handing on at the time; if it throws, the items after stay waiting.
    template <typename Consume>
    void Deliver(std::uint64_t sequence, Item item, Consume&& consume) {
        std::unique_lock lock(mutex_);
        waiting_.emplace_back(sequence, std::move(item));
        if (handingOn_) return;
        handingOn_ = true;
        try {
            while (std::optional<Item> next = TakeNext()) {
                lock.unlock();
                consume(std::move(*next));
                lock.lock();
            }
        } catch (...) {
            if (!lock.owns_lock()) lock.lock();
            handingOn_ = false;
            throw;
        }
        handingOn_ = false;
    }

private:
    std::optional<Item> TakeNext() {
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
            if (it->first != next_) continue;
            std::optional<Item> item(std::move(it->second));
            waiting_.erase(it);
            ++next_;
            return item;
        }
        return std::nullopt;
    }

    std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, Item>> waiting_;
    std::uint64_t next_ = 0;
    bool handingOn_ = false;
};

}  // namespace vel::grid
