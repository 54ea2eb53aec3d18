#include "platform/engine/process/PartialFolderRegistry.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/engine/process/TreeRemoval.h"

namespace vel {
namespace {

enum SlotState : int { kFree, kFilling, kReady };

struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX] = {};
    std::atomic<int> handle{-1};
    std::atomic<dev_t> device{0};
    std::atomic<ino_t> inode{0};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<dev_t>::is_always_lock_free &&
                  std::atomic<ino_t>::is_always_lock_free,
              "a signal handler may only use lock-free atomics");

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
        if (!IsDigit(*digit) || pid > 1000000000L) return false;
        pid = pid * 10 + (*digit - '0');
    }
    return pid == ::getpid();
}

bool SameFolder(const struct stat& status, dev_t device, ino_t inode) {
    return S_ISDIR(status.st_mode) && status.st_dev == device && status.st_ino == inode;
}

// The handle is checked to be the folder registered with it, in case the
// handler read a slot as it was dropped and the number was reused since.
// Other threads of the process may still be adding files while the handler
// runs: each pass empties the folder again until its name can go.
constexpr int kRemovalPasses = 16;

void RemoveThroughHandle(const Slot& slot, int handle) {
    const dev_t device = slot.device.load(std::memory_order_acquire);
    const ino_t inode = slot.inode.load(std::memory_order_acquire);
    struct stat status {};
    if (::fstat(handle, &status) != 0 || !SameFolder(status, device, inode)) return;
    for (int pass = 0; pass < kRemovalPasses; ++pass) {
        RemoveTreeContentsSignalSafe(handle);
        const int named = ::openat(AT_FDCWD, slot.path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (named < 0) return;
        const bool stillOurs = ::fstat(named, &status) == 0 && SameFolder(status, device, inode);
        ::close(named);
        if (!stillOurs || ::unlinkat(AT_FDCWD, slot.path, AT_REMOVEDIR) == 0 || errno != ENOTEMPTY) return;
    }
}

bool OwnedByThisUser(const char* path) {
    struct stat status {};
    return ::fstatat(AT_FDCWD, path, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid();
}

}  // namespace

int PartialFolderRegistry::Add(const std::filesystem::path& folder) {
    const std::string& text = folder.native();
    if (text.size() >= PATH_MAX || text.empty() || text.front() != '/') return kNone;
    for (int index = 0; index < kSlots; ++index) {
        int expected = kFree;
        if (!slots[index].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slots[index].path, text.c_str(), text.size() + 1);
        slots[index].state.store(kReady, std::memory_order_release);
        return index;
    }
    return kNone;
}

void PartialFolderRegistry::SetHandle(int slot, int folderFd) {
    struct stat status {};
    if (slot < 0 || slot >= kSlots || ::fstat(folderFd, &status) != 0) return;
    slots[slot].device.store(status.st_dev, std::memory_order_release);
    slots[slot].inode.store(status.st_ino, std::memory_order_release);
    slots[slot].handle.store(folderFd, std::memory_order_release);
}

void PartialFolderRegistry::Drop(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    slots[slot].handle.store(-1, std::memory_order_release);
    slots[slot].state.store(kFree, std::memory_order_release);
}

void PartialFolderRegistry::RemoveAll() noexcept {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) != kReady || !NamesOwnPartial(slot.path)) continue;
        const int handle = slot.handle.load(std::memory_order_acquire);
        if (handle >= 0) RemoveThroughHandle(slot, handle);
        else if (OwnedByThisUser(slot.path)) RemoveTreeSignalSafe(slot.path);  // at most just made
    }
}

}  // namespace vel
