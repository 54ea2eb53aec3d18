#include "resources/ResourceLibrary.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "common/ToolError.h"
#include "platform/components/ClassRegistration.h"
#include "platform/components/ComponentLibraryFile.h"
#include "platform/components/ComponentRegistry.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "resources/IStringRes.h"

namespace quarnet {
namespace {

namespace components = zandrel::components;

std::filesystem::path DirectoryOfThisModule() {
    const std::string module = components::LibraryFileOf(reinterpret_cast<const void*>(&ResText));
    return module.empty() ? std::filesystem::path() : std::filesystem::path(module).parent_path();
}

// The library registered for the class; a store that cannot be read is as
// good as no registration.
std::optional<std::string> RegisteredLibrary() {
    try {
        zandrel::registry::SqliteRegistryStore store;
        return components::ComponentRegistry(store).LibraryOfClass(res::kStringResClassId);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::string ResourceLibrary::LocateLibrary() {
    if (const char* fromEnvironment = std::getenv(kPathVariable); fromEnvironment != nullptr && *fromEnvironment) {
        return fromEnvironment;
    }
    if (auto registered = RegisteredLibrary()) return *registered;
    const auto moduleDir = DirectoryOfThisModule();
    const auto besideModule = moduleDir / kFileName;
    for (const auto& candidate : {besideModule, moduleDir.parent_path() / "lib" / kFileName}) {
        std::error_code ec;
        if (!moduleDir.empty() && std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return besideModule.string();
}

const ResourceLibrary& ResourceLibrary::Instance() {
    // Kept to the end of the process: texts may be asked for while others unload.
    static const ResourceLibrary* instance = new ResourceLibrary(LocateLibrary());
    return *instance;
}

ResourceLibrary::ResourceLibrary(const std::string& libraryPath) : libraryPath_(libraryPath) {
    try {
        library_ = std::make_unique<components::ComponentLibraryFile>(libraryPath);
        object_ = library_->CreateObject(res::kStringResClassId);
        strings_ = components::QueryAs<res::IStringRes>(*object_);
        if (strings_ == nullptr) loadError_ = "The resource library " + libraryPath + " offers no string interface.";
    } catch (const components::ComponentError& e) {
        loadError_ = std::string("The resource library cannot be loaded: ") + e.what();
    }
}

ResourceLibrary::~ResourceLibrary() {
    strings_ = nullptr;
    object_.reset();
    library_.reset();
}

std::string ResourceLibrary::GetString(std::int32_t resourceId) const {
    if (strings_ == nullptr) throw ToolError(loadError_, "ZRQuarnetRes");
    try {
        return strings_->GetString(resourceId);
    } catch (const std::exception& e) {
        throw ToolError(e.what(), "ZRQuarnetRes");
    }
}

std::string ResText(std::int32_t resourceId) { return ResourceLibrary::Instance().GetString(resourceId); }

}  // namespace quarnet
