#pragma once
// How much room a folder's file system has left for an output. An interface,
// so that the engine's refusal of an output too large for its folder can be
// shown without filling a disk.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace vel {

class FreeSpace {
public:
    virtual ~FreeSpace() = default;
    // The bytes that may still be written below folder; nullopt when the
    // file system cannot tell.
    virtual std::optional<std::uint64_t> AvailableBytes(const std::filesystem::path& folder) const = 0;
};

}  // namespace vel
