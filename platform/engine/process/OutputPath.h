#pragma once
// Where an output really goes. Its folder is resolved once, links, "." and
// ".." as the system follows them, so that the check that the output is new,
// the hidden folder it is built in and the final rename all name one place,
// the place the data lock of the output names too.

#include <filesystem>
#include <string>

namespace vel {

// The output's existing folder, resolved, with the output's own name. Raises
// EngineError naming the output when its folder does not exist or when the
// output is already there (a link of that name counts, dangling or not).
std::filesystem::path ResolveNewOutput(const std::string& output);

}  // namespace vel
