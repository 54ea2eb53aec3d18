#pragma once
// A host instance for tests: its own settings store in a folder of the test,
// the instance key the host would create, and the settings on it.

#include <filesystem>
#include <string>

#include "common/NumberService.h"
#include "datasets/ToolSettings.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/SqliteRegistryStore.h"

namespace quarnet::testing {

class TestHost {
public:
    explicit TestHost(const std::filesystem::path& storeFolder, const std::string& instance = "7")
        : store(zandrel::registry::RegistryHiveFiles(storeFolder)), registry(store), settings(registry, numbers, instance) {
        store.CreateKeyPath("\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\" + instance);
    }

    zandrel::registry::SqliteRegistryStore store;
    RegistryAccess registry;
    NumberService numbers{NumberLocale::WithSeparator('.')};
    ToolSettings settings;
};

}  // namespace quarnet::testing
