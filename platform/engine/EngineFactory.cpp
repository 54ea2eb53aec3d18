/*
 * Creates engines for callers that see only the interface, and finds the folder this library was
 * loaded from.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/api/EngineEntryPoints.h"

#include <dlfcn.h>

#include <filesystem>

namespace vel {

std::shared_ptr<VelAutomationServer> CreateVelAutomationServer() { return std::make_shared<Engine>(); }

std::string EngineLibraryFolder() {
    Dl_info info{};
    // Looking up a function of this library finds the library itself, not the program that loaded
    // it.
    if (dladdr(reinterpret_cast<void*>(&CreateVelAutomationServer), &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    return std::filesystem::canonical(info.dli_fname, ec).parent_path().string();
}

}  // namespace vel

// The caller owns the returned object.
vel::VelAutomationServer* VelNewAutomationServer() { return new vel::Engine(); }

void VelRemovePartialOutputsOnTermination() { vel::RemovePartialOutputsOnTermination(); }
