/*
 * Keeps the paths of unfinished output folders in a fixed table that a signal handler can walk
 * without locks or allocation. Add claims a free slot, copies the path and then marks it ready;
 * Drop frees it. RemoveAll deletes the folders of ready slots whose names carry this process's
 * PID.
 */
#include "platform/engine/PartialFolderRegistry.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/engine/TreeRemoval.h"

namespace vel {
namespace {

// kFilling keeps other Add calls and RemoveAll away from a slot while its path is being copied.
enum SlotState : int { kFree, kFilling, kReady };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only use lock-free atomics");

Slot slots[PartialFolderRegistry::kSlots];

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A slot may be refilled while a handler reads it; whatever the handler read
// is removed only when it is a hidden folder of this process
// (".NAME.partial-PID" with this PID), so a torn read harms nothing else.
bool NamesOwnPartial(const char* path) {
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/') name = c + 1;
    }
    if (name[0] != '.') return false;
    static constexpr char kMarker[] = ".partial-";
    const char* marker = nullptr;
    // The last marker counts, so ".a.partial-7.partial-42" yields 42. The comparison stops at the
    // first mismatch, the terminator included, and so never runs past the end.
    for (const char* c = name + 1; *c != '\0'; ++c) {
        bool matches = true;
        for (int i = 0; kMarker[i] != '\0' && matches; ++i) matches = c[i] == kMarker[i];
        if (matches) marker = c;
    }
    if (marker == nullptr) return false;
    long pid = 0;
    const char* digit = marker + sizeof kMarker - 1;
    if (*digit == '\0') return false;
    for (; *digit != '\0'; ++digit) {
        // Once pid has passed 1000000000, a further digit refuses the name, which bounds the
        // number built below.
        if (!IsDigit(*digit) || pid > 1000000000L) return false;
        pid = pid * 10 + (*digit - '0');
    }
    return pid == ::getpid();
}

}  // namespace

int PartialFolderRegistry::Add(const std::filesystem::path& folder) {
    const std::string& text = folder.native();
    // A path must fit with its terminator and be absolute, so that it names the same folder
    // whatever the working directory is later. A refused folder is simply not covered by
    // RemoveAll.
    if (text.size() >= PATH_MAX || text.empty() || text.front() != '/') return kNone;
    for (int index = 0; index < kSlots; ++index) {
        int expected = kFree;
        if (!slots[index].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slots[index].path, text.c_str(), text.size() + 1);
        // Pairs with the acquire load in RemoveAll: a handler that sees kReady also sees the
        // copied path.
        slots[index].state.store(kReady, std::memory_order_release);
        return index;
    }
    return kNone;
}

void PartialFolderRegistry::Drop(int slot) {
    if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree, std::memory_order_release);
}

void PartialFolderRegistry::RemoveAll() noexcept {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) != kReady) continue;
        if (NamesOwnPartial(slot.path)) RemoveTreeSignalSafe(slot.path);
    }
}

}  // namespace vel
