#pragma once
// Removes a folder and everything below it using only calls that are safe
// inside a signal handler (openat, getdents64, unlinkat, close): no memory
// is allocated and no lock is taken. Links are removed, never followed.

namespace vel {

// path is absolute. True when nothing is left of it (also when there was
// nothing); false when an entry could not be removed. errno is kept.
bool RemoveTreeSignalSafe(const char* path) noexcept;
// Everything inside the open folder, which stays. True when it is empty.
bool RemoveTreeContentsSignalSafe(int folder) noexcept;

}  // namespace vel
