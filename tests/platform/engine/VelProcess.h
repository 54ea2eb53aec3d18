#pragma once
// vel as a process of its own, as a shell starts it: running one engine
// line, its messages going to a log file, its termination signals at their
// defaults whatever the test process does with them.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace vel::testing {

pid_t StartVelLine(const std::string& line, const std::filesystem::path& log);

}  // namespace vel::testing
