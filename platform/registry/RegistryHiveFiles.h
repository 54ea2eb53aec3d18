#pragma once
// Where each hive of the store lives: the user's hive in the user's config
// folder, the machine hive in a system folder; ZANDREL_REGISTRY_DIR puts both
// into one folder of its own (tests always set it).

#include <filesystem>
#include <string>

namespace zandrel::registry {

class RegistryHiveFiles {
public:
    static constexpr const char* kDirectoryVariable = "ZANDREL_REGISTRY_DIR";

    // Locations from the environment.
    static RegistryHiveFiles FromEnvironment();
    // Both hives in the given folder.
    explicit RegistryHiveFiles(std::filesystem::path directory);

    std::filesystem::path FileOf(const std::string& hive) const;
    // The user's hive is private to its owner.
    static bool IsPrivate(const std::string& hive);

private:
    RegistryHiveFiles(std::filesystem::path userDirectory, std::filesystem::path machineDirectory);

    std::filesystem::path userDirectory_;
    std::filesystem::path machineDirectory_;
};

}  // namespace zandrel::registry
