#pragma once
// The library's enumerator of name objects: Reset, then Next until it gives none.

#include "platform/objects/Names.h"

namespace ostrel {

class NameEnumerator {
public:
    explicit NameEnumerator(NameList names) : names_(std::move(names)) {}
    void Reset() { next_ = 0; }
    // The next name, or none after the last.
    NamePtr Next() { return next_ < names_.size() ? names_[next_++] : nullptr; }

private:
    NameList names_;
    std::size_t next_ = 0;
};

}  // namespace ostrel
