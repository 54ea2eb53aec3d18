#pragma once
// The hidden folders this process is building outputs in, for a signal
// handler that must remove them. The table is fixed in size and its slots
// change by atomic steps only, so RemoveAll may interrupt any thread at any
// point, including Add and Drop.

#include <filesystem>

namespace vel {

class PartialFolderRegistry {
public:
    static constexpr int kSlots = 32;
    static constexpr int kNone = -1;

    // Registers folder (absolute) before it is made; its slot, or kNone when
    // every slot is taken or the path does not fit. A folder left out is
    // still cleared by the next run in its folder, once this process is gone.
    static int Add(const std::filesystem::path& folder);
    // The folder, once made, by the handle it is written through: its
    // contents are removed through the handle (wherever another user may
    // have moved it) and its name only while it still names that folder.
    // The handle must stay open until Drop.
    static void SetHandle(int slot, int folderFd);
    // Forgets a folder once it is renamed into place or removed.
    static void Drop(int slot);
    // Async-signal-safe: removes every registered folder that is still there.
    static void RemoveAll() noexcept;
};

}  // namespace vel
