// Only a run loads the engine: every check of the quarnet program runs
// without mapping the engine library, GDAL or PROJ, which cost every start
// their loading time. The dynamic loader's trace of each process names every
// library it loads.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/grid/GridWriter.h"
#include "tests/support/MappedLibraries.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace quarnet::testing {
namespace {

namespace fs = std::filesystem;

class EngineLoading : public ::testing::Test {
protected:
    // Prepares what a real run needs: a projection file from UTM zone 13 to geographic and a
    // matching grid of 20 by 20 cells of 30 metres. The variable is set in the test's own process,
    // from which the programs started later inherit it.
    EngineLoading() {
        setenv("ZANDREL_REGISTRY_DIR", (dir_ / "registry").c_str(), 1);
        std::ofstream(prj_) << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                               "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
        vel::grid::GridWriter writer(grid_, vel::grid::GridSpec{20, 20, 30, 400000, 4500000});
        const std::vector<float> row(20, 7.25f);
        // One row buffer is written 20 times, as many rows as the spec declares, before Finish
        // completes the grid.
        for (int r = 0; r < 20; ++r) writer.WriteRows(1, row.data());
        writer.Finish();
    }

    // What the dynamic loader did while quarnet ran with args.
    std::string LoaderTrace(const std::string& name, const std::string& args) {
        // A folder for each case keeps the traces apart. Case names hold spaces, as in "check-prj
        // --builder", so the path is quoted below.
        const fs::path folder = dir_ / ("trace-" + name);
        fs::create_directory(folder);
        // The loader appends the process ID to the LD_DEBUG_OUTPUT name, so the file name is not
        // known beforehand and one run can leave several files. The settings stand before the
        // command and thus apply to quarnet and what it starts, not to the shell.
        const std::string command = "LD_DEBUG=libs LD_DEBUG_OUTPUT=" + ShellQuote((folder / "ld").string()) + " " +
                                    ShellQuote(std::string(QUARNET_BIN_DIR) + "/quarnet") + " " + args +
                                    " </dev/null >/dev/null 2>&1";
        RunCommand(command);
        std::stringstream trace;
        // Joins the traces of all processes, so a library loaded by a child process counts too.
        for (const auto& file : fs::directory_iterator(folder)) trace << std::ifstream(file.path()).rdbuf();
        return trace.str();
    }

    // Comes first because prj_ and grid_ are derived from it.
    TempDir dir_;
    fs::path prj_ = dir_ / "togeo.prj";
    fs::path grid_ = dir_ / "dem";
};

TEST_F(EngineLoading, OnlyARunMapsTheEngineGdalAndProj) {
    const struct Case {
        const char* name;
        std::string args;
        bool loadsEngine;
    } cases[] = {
        {"check-prj", "check-prj " + ShellQuote(prj_.string()), false},
        {"check-prj --builder", "check-prj --builder " + ShellQuote(prj_.string()), false},
        {"check-input of a grid", "check-input " + ShellQuote(grid_.string()), false},
        {"check-file", "check-file " + ShellQuote(prj_.string()) + " --ext prj", false},
        {"check-output", "check-output " + ShellQuote((dir_ / "new").string()), false},
        {"run", "run --type Grid --in " + ShellQuote(grid_.string()) + " --out " + ShellQuote((dir_ / "geo").string()) +
                    " --prj " + ShellQuote(prj_.string()),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string trace = LoaderTrace(c.name, c.args);
        // Guards the checks that expect absence: an empty trace would name no engine library
        // either and would pass them. The C library is sure to appear in a working trace.
        ASSERT_TRUE(TraceLoadsLibrary(trace, "libc.so")) << "no trace of the loader:\n" << trace.substr(0, 2000);
        for (const char* library : {"libvel.so", "libgdal.so", "libproj.so"}) {
            // Works in both directions: the checks must name none of the three libraries, the run
            // must name each of them.
            EXPECT_EQ(TraceLoadsLibrary(trace, library), c.loadsEngine) << library;
        }
    }
    // Ties the positive case to a run that finished its grid, not one that loaded the libraries
    // and then failed.
    EXPECT_TRUE(fs::exists(dir_ / "geo" / "hdr.adf")) << "the run ran on the engine it loaded";
}

}  // namespace
}  // namespace quarnet::testing
