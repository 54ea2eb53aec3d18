#include "platform/engine/process/EngineProcess.h"

#include <dlfcn.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace vel {
namespace {

// The file name of the library this code is in ("libvel.so"); empty when the
// engine is linked into a program, where no mapping tells engines apart.
std::string EngineLibraryName() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&MayBeEngineRun), &info) == 0 || info.dli_fname == nullptr) return {};
    const std::string name = std::filesystem::path(info.dli_fname).filename().string();
    return name.find(".so") == std::string::npos ? std::string() : name;
}

// A line of /proc/PID/maps ends with the mapped file's path, when it has one.
bool MapsLibrary(const std::string& line, const std::string& library) {
    const std::size_t slash = line.rfind('/');
    return slash != std::string::npos && line.compare(slash + 1, std::string::npos, library) == 0;
}

bool HasLibraryLoaded(long pid, const std::string& library) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    if (!maps) return true;
    std::string line;
    while (std::getline(maps, line)) {
        if (MapsLibrary(line, library)) return true;
    }
    // Only a map read to its end shows that the library is not there.
    return maps.bad() || !maps.eof();
}

}  // namespace

bool MayBeEngineRun(long pid) {
    if (pid <= 0) return true;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    static const std::string library = EngineLibraryName();
    return library.empty() || HasLibraryLoaded(pid, library);
}

}  // namespace vel
