#include "tests/support/DatasetFixtures.h"

#include <fstream>

namespace quarnet::testing {

std::filesystem::path MakeFile(const std::filesystem::path& path, const std::string& content) {
    // A file stream creates no directories, so the parents come first; existing ones are no error.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the content is written before
    // the path is returned. Binary mode keeps LF and CR LF as given.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::filesystem::path MakeGrid(const std::filesystem::path& workspace, const std::string& name) {
    const auto grid = workspace / name;
    MakeFile(grid / "hdr.adf", "grid header");
    MakeFile(grid / "w001001.adf", "grid tiles");
    return grid;
}

std::filesystem::path MakeCoverage(const std::filesystem::path& workspace, const std::string& name) {
    const auto coverage = workspace / name;
    // info lies beside the coverage, so coverages in one workspace share it.
    std::filesystem::create_directories(workspace / "info");
    for (const char* file : {"arc.adf", "lab.adf", "tic.adf", "bnd.adf"}) MakeFile(coverage / file, "coverage");
    return coverage;
}

std::filesystem::path SampleData() { return QUARNET_SAMPLE_DATA; }

ostrel::NamePtr GridNameOf(const std::filesystem::path& grid) {
    // Splits the path: /ws/elev becomes dataset elev in workspace /ws.
    return std::make_shared<ostrel::DatasetName>(
        grid.filename().string(), ostrel::kRasterDataset,
        std::make_shared<ostrel::WorkspaceName>(grid.parent_path().string(), "ostrelCore.RasterWorkspaceFactory"));
}

ostrel::NamePtr CoverageNameOf(const std::filesystem::path& coverage) {
    return std::make_shared<ostrel::DatasetName>(
        coverage.filename().string(), ostrel::kFeatureDataset,
        std::make_shared<ostrel::WorkspaceName>(coverage.parent_path().string(), ostrel::kCoverageWorkspaceFactory));
}

}  // namespace quarnet::testing
