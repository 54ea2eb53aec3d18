#include "platform/engine/PartialFolder.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/engine/EngineError.h"

namespace vel {

namespace fs = std::filesystem;

namespace {
std::string PartialPrefix(const fs::path& output) { return "." + output.filename().string() + ".partial-"; }
}  // namespace

PartialFolder::PartialFolder(const fs::path& output)
    : path_(output.parent_path() / (PartialPrefix(output) + std::to_string(::getpid()))) {
    RemoveAbandoned(output);
}

PartialFolder::~PartialFolder() {
    std::error_code ec;
    if (!committed_) fs::remove_all(path_, ec);
}

void PartialFolder::CommitAs(const fs::path& output) {
    std::error_code ec;
    fs::rename(path_, output, ec);
    if (ec) throw EngineError("Project: the output " + output.string() + " cannot be put in place: " + ec.message());
    committed_ = true;
}

// A partial folder whose process is gone belongs to a killed run.
void PartialFolder::RemoveAbandoned(const fs::path& output) {
    const std::string prefix = PartialPrefix(output);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(output.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
    }
}

}  // namespace vel
