/*
 * Maps a registry hive to the database file that keeps it: the current user's hive goes to a
 * per-user directory, other hives to a machine-wide one. FromEnvironment chooses the two
 * directories, or a single one for both when the variable named by kDirectoryVariable is set and
 * not empty.
 */
#include "platform/registry/RegistryHiveFiles.h"

#include <cstdlib>

#include "platform/registry/RegistryKeyPath.h"

namespace zandrel::registry {
namespace {

std::filesystem::path UserConfigDirectory() {
    // A relative XDG_CONFIG_HOME is passed over, since the files would then move with the working
    // directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".config";
    }
    return "/tmp";
}

}  // namespace

RegistryHiveFiles RegistryHiveFiles::FromEnvironment() {
    if (const char* dir = std::getenv(kDirectoryVariable); dir != nullptr && *dir != '\0') {
        return RegistryHiveFiles(std::filesystem::path(dir));
    }
    return RegistryHiveFiles(UserConfigDirectory() / "zandrel" / "registry", "/var/lib/zandrel/registry");
}

// Members are initialized in declaration order, so userDirectory_ has to be declared first: it
// copies the path before the move takes it.
RegistryHiveFiles::RegistryHiveFiles(std::filesystem::path directory)
    : userDirectory_(directory), machineDirectory_(std::move(directory)) {}

RegistryHiveFiles::RegistryHiveFiles(std::filesystem::path userDirectory, std::filesystem::path machineDirectory)
    : userDirectory_(std::move(userDirectory)), machineDirectory_(std::move(machineDirectory)) {}

std::filesystem::path RegistryHiveFiles::FileOf(const std::string& hive) const {
    const auto& directory = IsPrivate(hive) ? userDirectory_ : machineDirectory_;
    return directory / (hive + ".db");
}

bool RegistryHiveFiles::IsPrivate(const std::string& hive) { return hive == kCurrentUserHive; }

}  // namespace zandrel::registry
