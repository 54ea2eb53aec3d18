/*
 * Keeps class and category registration as keys in the settings store. Lookups turn a store error
 * into an empty or partial answer, category changes let it reach the caller, and the registrar
 * callbacks turn it into a status code for the library that called them.
 */
#include "platform/components/ComponentRegistry.h"

#include "platform/components/ClassRegistration.h"
#include "platform/components/ComponentIds.h"
#include "platform/registry/RegistryStore.h"

namespace zandrel::components {
namespace {

using registry::RegistryError;

// The key has the form CLSID\class\Implemented Categories\category, and its mere existence marks
// membership; it needs no value.
std::string CategoryKeyOf(const std::string& classId, const std::string& categoryId) {
    return ClassKey(classId) + "\\" + kImplementedCategories + "\\" + categoryId;
}

}  // namespace

ComponentRegistry::ComponentRegistry(registry::RegistryStore& store) : store_(store) {}

std::optional<std::string> ComponentRegistry::LibraryOfClass(const std::string& classId) const {
    try {
        for (const auto& value : store_.ListValues(ClassKey(classId) + "\\" + kInprocServer)) {
            // The server path is the key's unnamed value; an empty one counts as not registered.
            if (value.name.empty() && !value.data.empty()) return value.data;
        }
    } catch (const RegistryError&) {
    }
    return std::nullopt;
}

std::vector<std::string> ComponentRegistry::ClassesImplementing(const std::string& categoryId) const {
    std::vector<std::string> classes;
    try {
        for (const auto& classId : store_.ListSubKeys(kClassIdKey)) {
            if (store_.KeyExists(CategoryKeyOf(classId, categoryId))) classes.push_back(classId);
        }
    } catch (const RegistryError&) {
    }
    return classes;
}

void ComponentRegistry::AddClassToCategory(const std::string& classId, const std::string& categoryId,
                                           const std::string& categoryDescription) {
    const std::string category = std::string(kCategoriesKey) + "\\" + categoryId;
    // The category's own key is shared by its classes and written again for each; removing a class
    // leaves it in place.
    store_.CreateKeyPath(category);
    store_.SetValue(category, kEnglishDescription, categoryDescription);
    store_.CreateKeyPath(CategoryKeyOf(classId, categoryId));
}

void ComponentRegistry::RemoveClassFromCategory(const std::string& classId, const std::string& categoryId) {
    store_.DeleteKeyTree(CategoryKeyOf(classId, categoryId));
}

// The context is this object's bare address, so the registry must outlive each use of the
// registrar.
ZdrRegistrar ComponentRegistry::Registrar() { return ZdrRegistrar{this, &SetValueThunk, &DeleteKeyThunk}; }

// A failure of the store must not unwind through the library's C frames.
int ComponentRegistry::SetValueThunk(void* context, const char* keyPath, const char* valueName, const char* data) {
    try {
        auto& store = static_cast<ComponentRegistry*>(context)->store_;
        store.CreateKeyPath(keyPath);
        // A null name writes the unnamed value and null data writes empty text, since a C caller
        // may pass either.
        store.SetValue(keyPath, valueName != nullptr ? valueName : "", data != nullptr ? data : "");
        return 0;
    } catch (...) {
        return 1;
    }
}

int ComponentRegistry::DeleteKeyThunk(void* context, const char* keyPath) {
    try {
        static_cast<ComponentRegistry*>(context)->store_.DeleteKeyTree(keyPath);
        return 0;
    } catch (...) {
        return 1;
    }
}

}  // namespace zandrel::components
