#pragma once
// A machine to install on, in a temp folder: a settings store of its own, a
// product folder and a source folder whose names hold a blank, and
// registration programs that only record how they were started.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "tests/support/TempDir.h"

namespace quarnet::installer::testing {

class ScratchInstallation {
public:
    ScratchInstallation();

    // Records the product's SourceDir in the store.
    void SetProductFolder(const std::string& sourceDir);
    void SetProductFolder() { SetProductFolder(product.string()); }
    // A recording category program in that folder of the product ("bin" or "").
    void PutCategoryProgramIn(const std::string& folder);
    void RemoveCategoryPrograms();

    // One line a start: the program's path, then each argument in brackets.
    std::vector<std::string> Starts() const;
    // The expected line of a start.
    static std::string Start(const std::filesystem::path& program, const std::vector<std::string>& arguments);
    std::vector<zandrel::registry::RegistryValue> HelpFileTable();

    quarnet::testing::TempDir dir;
    std::filesystem::path storeFolder = dir / "store";
    zandrel::registry::SqliteRegistryStore store;
    std::filesystem::path product = dir / "Korvane Desktop";
    std::filesystem::path source = dir / "tool files";
    // Holds the recording zregsvr; put first on PATH for the command line.
    std::filesystem::path standIns = dir / "stand-ins";
    std::filesystem::path registrationProgram = standIns / "zregsvr";
    std::filesystem::path log = dir / "starts.log";

private:
    void WriteRecordingProgram(const std::filesystem::path& path) const;
};

}  // namespace quarnet::installer::testing
