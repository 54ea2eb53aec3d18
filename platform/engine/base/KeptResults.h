#pragma once
// Results a run of many requests would otherwise compute again for each,
// kept by the text they were computed from: the most recently used few,
// so that memory stays bounded however many different texts a run meets.
// Requests may run at once on several threads; each gets its own copy.

#include <cstddef>
#include <initializer_list>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vel {

template <typename Result>
class KeptResults {
public:
    explicit KeptResults(std::size_t most) : most_(most) {}

    std::optional<Result> Find(const std::string& key) {
        std::lock_guard lock(mutex_);
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if (entry->first != key) continue;
            entries_.splice(entries_.begin(), entries_, entry);  // the most recently used goes first
            return entries_.front().second;
        }
        return std::nullopt;
    }

    void Keep(const std::string& key, const Result& result) {
        std::lock_guard lock(mutex_);
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if (entry->first == key) {
                entries_.erase(entry);
                break;
            }
        }
        entries_.emplace_front(key, result);
        if (entries_.size() > most_) entries_.pop_back();
    }

    // The result kept for the key, or compute's, then kept. What compute
    // throws is not kept: the next request with the key computes again.
    template <typename Compute>
    Result FindOrKeep(const std::string& key, const Compute& compute) {
        if (std::optional<Result> found = Find(key)) return std::move(*found);
        Result result = compute();
        Keep(key, result);
        return result;
    }

    std::size_t Size() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    const std::size_t most_;
    mutable std::mutex mutex_;
    std::list<std::pair<std::string, Result>> entries_;
};

// Texts joined into one key that no other list of texts gives: each is
// preceded by its length.
inline std::string KeyOfTexts(std::initializer_list<std::string_view> texts) {
    std::string key;
    for (std::string_view text : texts) {
        key += std::to_string(text.size());
        key += ':';
        key += text;
    }
    return key;
}

}  // namespace vel
