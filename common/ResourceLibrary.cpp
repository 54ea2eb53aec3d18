#include "common/ResourceLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "common/ToolError.h"
#include "resources/IStringRes.h"

namespace quarnet {
namespace {

std::filesystem::path DirectoryOfThisModule() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ResText), &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    const auto module = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::filesystem::path() : module.parent_path();
}

}  // namespace

std::string ResourceLibrary::LocateLibrary() {
    if (const char* fromEnvironment = std::getenv(kPathVariable); fromEnvironment != nullptr && *fromEnvironment) {
        return fromEnvironment;
    }
    const auto moduleDir = DirectoryOfThisModule();
    if (!moduleDir.empty()) {
        for (const auto& candidate : {moduleDir / kFileName, moduleDir.parent_path() / "lib" / kFileName}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
        }
    }
    return kFileName;
}

const ResourceLibrary& ResourceLibrary::Instance() {
    // Kept to the end of the process: texts may be asked for while others unload.
    static const ResourceLibrary* instance = new ResourceLibrary(LocateLibrary());
    return *instance;
}

ResourceLibrary::ResourceLibrary(const std::string& libraryPath) : libraryPath_(libraryPath) {
    handle_ = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        loadError_ = "The resource library " + libraryPath + " cannot be loaded: " + (reason ? reason : "unknown error");
        return;
    }
    auto create = reinterpret_cast<res::CreateObjectFunction>(dlsym(handle_, res::kCreateObjectSymbol));
    if (create == nullptr) {
        loadError_ = "The resource library " + libraryPath + " does not export " + res::kCreateObjectSymbol + ".";
        return;
    }
    object_.reset(create(res::kStringResClassId));
    if (!object_) loadError_ = "The resource library " + libraryPath + " cannot create " + res::kStringResClassId + ".";
}

ResourceLibrary::~ResourceLibrary() {
    object_.reset();
    if (handle_ != nullptr) dlclose(handle_);
}

std::string ResourceLibrary::GetString(std::int32_t resourceId) const {
    if (!object_) throw ToolError(loadError_, "ZRQuarnetRes");
    try {
        return object_->GetString(resourceId);
    } catch (const std::exception& e) {
        throw ToolError(e.what(), "ZRQuarnetRes");
    }
}

std::string ResText(std::int32_t resourceId) { return ResourceLibrary::Instance().GetString(resourceId); }

}  // namespace quarnet
