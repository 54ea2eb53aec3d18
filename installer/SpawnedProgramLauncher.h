#pragma once
// Starts a program with posix_spawn, its standard streams on /dev/null (a
// program without a window shows nothing), and waits for it.

#include "installer/ProgramLauncher.h"

namespace quarnet::installer {

class SpawnedProgramLauncher final : public ProgramLauncher {
public:
    LaunchOutcome LaunchAppAndWait(const std::vector<std::string>& arguments) override;
};

}  // namespace quarnet::installer
