#include "cli/BundledEngine.h"

#include <filesystem>

namespace quarnet::cli {
namespace {

// The folder of the running program itself, whatever name started it.
std::filesystem::path ProgramFolder() {
    std::error_code ec;
    return std::filesystem::canonical("/proc/self/exe", ec).parent_path();
}

}  // namespace

vel::EngineLibrary& BundledEngine() {
    static vel::EngineLibrary engine(ProgramFolder() / QUARNET_ENGINE_FROM_PROGRAM);
    return engine;
}

}  // namespace quarnet::cli
