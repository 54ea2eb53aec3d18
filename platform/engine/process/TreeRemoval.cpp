#include "platform/engine/process/TreeRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vel {
namespace {

// Deeper folders are left: an output's folder has none, and the stack stays small.
constexpr int kMaxDepth = 8;
// Another thread of the process may still be adding files while a signal
// removes the folder; each pass takes what is there.
constexpr int kMaxPasses = 16;

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool RemoveContents(int folder, int depth);

bool RemoveEntry(int folder, const char* name, int depth) {
    if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT) return true;
    // Linux answers EISDIR for a folder; anything else cannot be helped.
    if (errno != EISDIR || depth == 0) return false;
    const int child = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0) return errno == ENOENT;
    RemoveContents(child, depth - 1);
    ::close(child);
    return ::unlinkat(folder, name, AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// One pass over the folder: whether it held any entry, and whether one was removed.
bool RemovePass(int folder, int depth, bool& sawEntry, bool& removedOne) {
    if (::lseek(folder, 0, SEEK_SET) < 0) return false;
    alignas(8) char buffer[1024];
    for (;;) {
        const ssize_t length = ::getdents64(folder, buffer, sizeof buffer);
        if (length < 0) return false;
        if (length == 0) return true;
        for (ssize_t at = 0; at < length;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += entry->d_reclen;
            if (IsDotOrDotDot(entry->d_name)) continue;
            sawEntry = true;
            removedOne |= RemoveEntry(folder, entry->d_name, depth);
        }
    }
}

bool RemoveContents(int folder, int depth) {
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool sawEntry = false, removedOne = false;
        if (!RemovePass(folder, depth, sawEntry, removedOne)) return false;
        if (!sawEntry) return true;
        if (!removedOne) return false;
    }
    return false;
}

}  // namespace

bool RemoveTreeContentsSignalSafe(int folder) noexcept {
    const int savedErrno = errno;
    const bool emptied = RemoveContents(folder, kMaxDepth);
    errno = savedErrno;
    return emptied;
}

bool RemoveTreeSignalSafe(const char* path) noexcept {
    const int savedErrno = errno;
    bool removed = false;
    for (int pass = 0; pass < kMaxPasses && !removed; ++pass) {
        const int folder = ::openat(AT_FDCWD, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) {
            removed = errno == ENOENT;
            break;
        }
        RemoveContents(folder, kMaxDepth);
        ::close(folder);
        removed = ::unlinkat(AT_FDCWD, path, AT_REMOVEDIR) == 0 || errno == ENOENT;
    }
    errno = savedErrno;
    return removed;
}

}  // namespace vel
