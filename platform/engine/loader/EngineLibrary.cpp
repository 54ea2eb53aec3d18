/*
 * Loads the engine's shared library on first need and calls it through entry points found by name.
 * Both calls into the engine go through Entry, which takes the library from Handle, the one place
 * that loads it.
 */
#include "platform/engine/loader/EngineLibrary.h"

#include <dlfcn.h>

#include "platform/engine/api/EngineEntryPoints.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/engine/base/EngineError.h"

namespace vel {

EngineLibrary::EngineLibrary(const std::filesystem::path& folder) : file_(folder / kEngineLibraryName) {}

std::string EngineLibrary::Folder() const {
    std::error_code ec;
    // The error_code overloads keep this from throwing; any failure reads as no engine.
    if (!std::filesystem::is_regular_file(file_, ec)) return {};
    const std::filesystem::path folder = std::filesystem::canonical(file_.parent_path(), ec);
    return ec ? std::string() : folder.string();
}

std::shared_ptr<VelAutomationServer> EngineLibrary::CreateServer() {
    const auto create = reinterpret_cast<NewAutomationServerEntry>(Entry(kNewAutomationServerEntry));
    // The shared_ptr takes ownership of the object the entry point returns.
    return std::shared_ptr<VelAutomationServer>(create());
}

void EngineLibrary::RemovePartialOutputsOnTermination() {
    reinterpret_cast<RemovePartialOutputsEntry>(Entry(kRemovePartialOutputsEntry))();
}

void* EngineLibrary::Entry(const char* name) {
    void* const handle = Handle();
    void* const entry = ::dlsym(handle, name);
    if (entry == nullptr) throw EngineError("The command engine " + file_.string() + " has no entry point " + name);
    return entry;
}

void* EngineLibrary::Handle() {
    // Held across the load, so threads arriving together load once. After a failure handle_ stays
    // null and the next call tries again.
    const std::lock_guard lock(loading_);
    if (handle_ != nullptr) return handle_;
    // Resolved at once: a library that lacks a symbol fails here, not in the
    // middle of a run.
    handle_ = ::dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = ::dlerror();
        throw EngineError("The command engine cannot be loaded: " + std::string(reason ? reason : file_.c_str()));
    }
    return handle_;
}

}  // namespace vel
