#pragma once
// The largest projection file the engine reads, and so the largest the tool
// accepts before it sends a request. Real projection files are a few KB;
// anything beyond this is refused unread, so that a hostile file costs
// neither memory nor time. Part of the contract between tool and engine:
// header-only, for both to include.

#include <algorithm>
#include <cstdint>
#include <istream>
#include <string>

namespace vel {

inline constexpr std::uintmax_t kLargestProjectionFileBytes = std::uintmax_t{1} << 20;

// The stream's bytes up to one past the limit, so that a file that grew since
// its size was taken shows as too large; the buffer grows with what is read,
// from the size the file had. False when the stream could not be read.
inline bool ReadUpToLimit(std::istream& in, std::uintmax_t sizeHint, std::string& bytes) {
    constexpr std::size_t kChunk = 64 * 1024;
    const std::size_t most = static_cast<std::size_t>(kLargestProjectionFileBytes) + 1;
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(sizeHint + 1, most)));
    while (bytes.size() < most && in) {
        const std::size_t start = bytes.size();
        bytes.resize(std::min(most, start + kChunk));
        in.read(bytes.data() + start, static_cast<std::streamsize>(bytes.size() - start));
        bytes.resize(start + static_cast<std::size_t>(in.gcount()));
    }
    return !in.bad();
}

}  // namespace vel
