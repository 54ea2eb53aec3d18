/*
 * Works on the text of a path, and asks the system one thing only: which folder stands in when
 * none is remembered. That folder is $HOME when it is absolute, else the account's home folder,
 * else the root.
 */
#include "datasets/PathRules.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace quarnet {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == PathRules::kSeparator; }

// The home folder of this user's account, or "" when the account has none.
std::string AccountHomeFolder() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; the buffer then has 16384 bytes.
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
    // pw_dir points into the buffer, so it is copied into the returned string before the buffer
    // goes.
    return IsAbsolute(found->pw_dir) ? found->pw_dir : std::string();
}

// "/home/ana/" names the folder "/home/ana" names.
std::string WithoutTrailingSeparators(std::string folder) {
    while (folder.size() > PathRules::RootLength() && folder.back() == PathRules::kSeparator) folder.pop_back();
    return folder;
}

}  // namespace

std::string PathRules::DefaultFolder() {
    const char* home = std::getenv("HOME");
    std::string folder = IsAbsolute(home) ? std::string(home) : AccountHomeFolder();
    return folder.empty() ? std::string(kRootFolder) : WithoutTrailingSeparators(folder);
}

// "/d/dem" gives 3 and a bare "dem" gives 0. "/d/" gives 3 too, which is its length: the last part
// is then empty, and taking a substring from there is still valid.
std::size_t PathRules::LastPartStart(std::string_view path) {
    const std::size_t separator = path.rfind(kSeparator);
    return separator == std::string_view::npos ? 0 : separator + 1;
}

bool PathRules::SameDataset(std::string_view a, std::string_view b) { return a == b; }

}  // namespace quarnet
