// Fuzzes the projection of a whole coverage, so that faults across its files
// are found: each input is cut into the files of one coverage (its arcs,
// polygons, labels, centroids, annotation, tolerances and tables' data) and
// of its workspace's info folder (arc.dir and three tables' .nit and .dat),
// which are written into a scratch workspace and projected by the engine
// into another, as a Project Cover line does. The first byte chooses the
// projection file (DENSIFY, GENERALIZE) and the precision rules. A refusal
// is an EngineError; anything else (a crash, a sanitizer report, an
// exception of another kind, memory or time beyond libFuzzer's limits) is a
// finding.

#include <gdal_priv.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/engine/api/MessageList.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/cover/CoverPrecision.h"
#include "platform/engine/cover/CoverProjector.h"
#include "platform/engine/cover/CoverRequest.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

namespace fs = std::filesystem;
using quarnet::fuzz::FuzzScratch;

// The files an input is cut into, in this order, each as a two-byte
// big-endian length and that many bytes (fewer where the input ends); a file
// of no bytes is left out, so that a missing file is fuzzed too.
constexpr const char* kFiles[] = {
    "cov/arc.adf", "cov/pal.adf", "cov/lab.adf", "cov/cnt.adf", "cov/txt.adf", "cov/tol.adf",
    "cov/pat.adf", "cov/aat.adf", "cov/tic.adf", "cov/bnd.adf", "info/arc.dir", "info/arc0000.nit",
    "info/arc0000.dat", "info/arc0001.nit", "info/arc0001.dat", "info/arc0002.nit", "info/arc0002.dat",
};

// The projection files the first byte's low three bits choose: the input is
// in the samples' system, UTM zone 13 on NAD27.
constexpr const char* kInput = "PROJECTION UTM\nZONE 13\nDATUM NAD27\nUNITS METERS\nPARAMETERS\n";
constexpr const char* kOutput = "PROJECTION UTM\nZONE 12\nDATUM NAD27\nUNITS METERS\nPARAMETERS\n";
constexpr const char* kShaping[] = {"", "DENSIFY 100\n", "DENSIFY 1e-300\n", "DENSIFY 0.5\n"};

// The precision rules the next two bits choose.
const vel::PrecisionRules kRules[] = {{"SINGLE", "HIGHEST"}, {"SINGLE", "DOUBLE"}, {"DOUBLE", "SINGLE"}, {"SINGLE", "LOWEST"}};

std::string ProjectionFile(int choice) {
    std::string input = kInput;
    input.insert(input.find('\n') + 1, kShaping[choice % 4]);
    std::string output = kOutput;
    if (choice >= 4) output.insert(output.find('\n') + 1, "GENERALIZE 10\n");
    return "INPUT\n" + input + "OUTPUT\n" + output + "END\n";
}

class Workspaces {
public:
    Workspaces() : scratch_("cover-projection") {
        fs::create_directories(Input() / "cov");
        fs::create_directories(Input() / "info");
        fs::create_directories(Output());
        for (int choice = 0; choice < 8; ++choice) {
            std::ofstream(ProjectionPath(choice)) << ProjectionFile(choice);
        }
    }

    fs::path Input() const { return scratch_.Root() / "in"; }
    fs::path Output() const { return scratch_.Root() / "out"; }
    fs::path ProjectionPath(int choice) const { return scratch_.Root() / ("p" + std::to_string(choice) + ".prj"); }

    // The input's files cut from data; what the last run left is gone.
    void Write(const std::uint8_t* data, std::size_t size) const {
        Empty(Input() / "cov");
        Empty(Input() / "info");
        Empty(Output());
        std::size_t at = 0;
        for (const char* file : kFiles) {
            std::size_t length = 0;
            if (at + 2 <= size) length = std::size_t{data[at]} << 8 | data[at + 1], at += 2;
            else at = size;
            length = std::min(length, size - at);
            FuzzScratch::Write(Input() / file, data + at, length, true);
            at += length;
        }
    }

private:
    static void Empty(const fs::path& folder) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    }

    FuzzScratch scratch_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GDALAllRegister();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Workspaces workspaces;
    if (size < 1) return 0;
    workspaces.Write(data + 1, size - 1);
    const int choice = data[0] & 7;
    const vel::CoverRequest request{(workspaces.Input() / "cov").string(), (workspaces.Output() / "new").string(),
                                    workspaces.ProjectionPath(choice).string()};
    vel::MessageList out;
    try {
        vel::CoverProjector::Project(request, kRules[(data[0] >> 3) & 3], out);
    } catch (const vel::EngineError&) {
        // A refusal with a message is the expected answer to a damaged coverage.
    }
    return 0;
}
