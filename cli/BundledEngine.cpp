#include "cli/BundledEngine.h"

#include <filesystem>

#include "platform/engine/api/EngineEntryPoints.h"

namespace quarnet::cli {
namespace {

// The folder of the running program itself, whatever name started it.
std::filesystem::path ProgramFolder() {
    std::error_code ec;
    return std::filesystem::canonical("/proc/self/exe", ec).parent_path();
}

// The build tree keeps the libraries beside the programs' folder, an
// installation in a library folder of the tool's own: the first that holds
// the engine, else the build tree's, so that the failure names a real place.
std::filesystem::path EngineFolder() {
    const std::filesystem::path program = ProgramFolder();
    for (const char* relative : {QUARNET_ENGINE_FROM_PROGRAM, QUARNET_INSTALLED_ENGINE_FROM_PROGRAM}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(program / relative / vel::kEngineLibraryName, ec)) return program / relative;
    }
    return program / QUARNET_ENGINE_FROM_PROGRAM;
}

}  // namespace

vel::EngineLibrary& BundledEngine() {
    static vel::EngineLibrary engine(EngineFolder());
    return engine;
}

}  // namespace quarnet::cli
