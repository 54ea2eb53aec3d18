#pragma once
// The registered classes and component categories in the settings store:
// which library serves a class, which classes implement a category, and the
// registrar a library writes its own registration through.

#include <optional>
#include <string>
#include <vector>

#include "platform/components/ComponentAbi.h"

namespace zandrel::registry {
class RegistryStore;
}

namespace zandrel::components {

class ComponentRegistry {
public:
    explicit ComponentRegistry(registry::RegistryStore& store);

    // The library file registered for the class; none when the class is not
    // registered or the store cannot be read.
    std::optional<std::string> LibraryOfClass(const std::string& classId) const;
    // The classes registered as implementing the category, in key order.
    std::vector<std::string> ClassesImplementing(const std::string& categoryId) const;

    void AddClassToCategory(const std::string& classId, const std::string& categoryId,
                            const std::string& categoryDescription);
    void RemoveClassFromCategory(const std::string& classId, const std::string& categoryId);

    // A registrar over this store, for a library's register entry points.
    ZdrRegistrar Registrar();

private:
    static int SetValueThunk(void* context, const char* keyPath, const char* valueName, const char* data);
    static int DeleteKeyThunk(void* context, const char* keyPath);

    registry::RegistryStore& store_;
};

}  // namespace zandrel::components
