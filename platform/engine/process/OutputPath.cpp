/*
 * Turns the output as it was typed into a canonical folder plus the output's own last name, and
 * raises EngineError unless the folder exists and nothing holds that name in it. Only the folder
 * part has its links followed.
 */
#include "platform/engine/process/OutputPath.h"

#include "platform/engine/base/EngineError.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void AlreadyExists(const std::string& output) {
    throw EngineError("Project: the output " + output + " already exists; it was left unchanged.");
}

[[noreturn]] void NoFolder(const std::string& output) {
    throw EngineError("Project: the folder of the output " + output + " does not exist.");
}

// "/data/dem/" has an empty filename and becomes "/data/dem"; the root has no relative path, which
// ends the loop there.
fs::path WithoutTrailingSeparators(fs::path path) {
    while (path.filename().empty() && path.has_relative_path()) path = path.parent_path();
    return path;
}

}  // namespace

fs::path ResolveNewOutput(const std::string& output) {
    std::error_code ec;
    const fs::path named = WithoutTrailingSeparators(fs::absolute(output, ec));
    if (ec || !named.has_relative_path()) AlreadyExists(output);  // the root
    const fs::path name = named.filename();
    // "dem/.." names a folder, and only an existing one.
    if (name == "." || name == "..") {
        if (fs::exists(named, ec)) AlreadyExists(named.string());
        NoFolder(named.string());
    }
    // Only the parent is resolved: canonical fails on a path that does not exist, as a new output
    // must not.
    const fs::path folder = fs::canonical(named.parent_path(), ec);
    if (ec || !fs::is_directory(folder, ec)) NoFolder(named.string());
    const fs::path resolved = folder / name;
    if (fs::exists(fs::symlink_status(resolved, ec))) AlreadyExists(resolved.string());
    return resolved;
}

}  // namespace vel
