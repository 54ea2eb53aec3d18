#pragma once
// The largest projection file the engine reads, and so the largest the tool
// accepts before it sends a request. Real projection files are a few KB;
// anything beyond this is refused unread, so that a hostile file costs
// neither memory nor time. Part of the contract between tool and engine:
// header-only, for both to include.

#include <cstdint>

namespace vel {

inline constexpr std::uintmax_t kLargestProjectionFileBytes = std::uintmax_t{1} << 20;

}  // namespace vel
