/*
 * Builds a throwaway machine for installer tests: folders, small source files and shell scripts
 * that stand in for the registration programs. Each script appends its start to one shared log,
 * which Starts reads back and Start predicts in the same format, so a test can compare the two.
 * The settings store is separate from that log; SetProductFolder writes to it and HelpFileTable
 * reads from it.
 */
#include "tests/installer/ScratchInstallation.h"

#include <fstream>

#include "installer/InstallLayout.h"
#include "ui/HelpTopics.h"

namespace quarnet::installer::testing {

namespace fs = std::filesystem;

// Members initialise in declaration order, so dir exists before the store and the paths built from
// it.
ScratchInstallation::ScratchInstallation() : store(zandrel::registry::RegistryHiveFiles(dir / "store")) {
    fs::create_directories(storeFolder);
    fs::create_directories(product / "bin");
    fs::create_directories(source / "help" / "Quarnet");
    fs::create_directories(standIns);
    std::ofstream(source / kToolLibrary) << "tool";
    std::ofstream(source / kResourceLibrary) << "texts";
    std::ofstream(source / "help" / "Quarnet" / "7200000.html") << "<p>Overview</p>";
    std::ofstream(source / "help" / "Quarnet" / "7200001.html") << "<p>Input</p>";
    WriteRecordingProgram(registrationProgram);
    PutCategoryProgramIn("bin");
}

void ScratchInstallation::SetProductFolder(const std::string& sourceDir) {
    store.CreateKeyPath(kProductKey);
    store.SetValue(kProductKey, kProductSourceDir, sourceDir);
}

void ScratchInstallation::PutCategoryProgramIn(const std::string& folder) {
    WriteRecordingProgram(product / folder / kCategoryProgram);
}

void ScratchInstallation::RemoveCategoryPrograms() {
    fs::remove(product / kCategoryProgram);
    fs::remove(product / "bin" / kCategoryProgram);
}

void ScratchInstallation::WriteRecordingProgram(const fs::path& path) const {
    // Started as /t/zregsvr with a.so and /s, the script appends "/t/zregsvr [a.so] [/s]". The
    // temporary stream closes at the end of this statement, so the script is complete before it
    // can be started.
    std::ofstream(path) << "#!/bin/sh\n"
                        << "{ printf '%s' \"$0\"; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; echo; } >> '"
                        << log.string() << "'\n";
    fs::permissions(path, fs::perms::owner_all);
}

std::vector<std::string> ScratchInstallation::Starts() const {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ScratchInstallation::Start(const fs::path& program, const std::vector<std::string>& arguments) {
    std::string line = program.string();
    for (const auto& argument : arguments) line += " [" + argument + "]";
    return line;
}

std::vector<zandrel::registry::RegistryValue> ScratchInstallation::HelpFileTable() {
    if (!store.KeyExists(kHelpFileTableKey)) return {};
    return store.ListValues(kHelpFileTableKey);
}

}  // namespace quarnet::installer::testing
