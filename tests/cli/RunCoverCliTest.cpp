// quarnet run on a real coverage: the tool's checks, its request line and the
// bundled engine, end to end, and GDAL reads what it made.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/DatasetFixtures.h"
#include "tests/support/OgrReadBack.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace quarnet::testing {
namespace {

namespace fs = std::filesystem;

TEST(RunCoverCli, ProjectsARealCoverageAndReportsIt) {
    TempDir dir;
    // The command started below inherits the environment as it stands at that moment, so the
    // variable has to be set before RunCommand.
    setenv("ZANDREL_REGISTRY_DIR", (dir / "registry").c_str(), 1);
    const fs::path workspace = dir / "ws";
    fs::copy(SampleData() / "cov_lines", workspace, fs::copy_options::recursive);
    // A recursive copy carries the permissions of the sample files along. Adding owner write lets
    // the run create its output in the copied workspace even when the samples are read-only.
    for (const auto& entry : fs::recursive_directory_iterator(workspace)) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    const fs::path prj = dir / "togeo.prj";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(prj) << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD27\nPARAMETERS\n"
                          "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD27\nPARAMETERS\nEND\n";
    const fs::path output = workspace / "linesgeo";
    const auto result = RunCommand(std::string(QUARNET_BIN_DIR) + "/quarnet run --type Cover --in " +
                                   (workspace / "lines").string() + " --out " + output.string() + " --prj " +
                                   prj.string() + " </dev/null 2>/dev/null");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("Project  Cover " + (workspace / "lines").string()), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("7 arcs, 0 polygons, 2 labels and 0 annotations"), std::string::npos) << result.output;
    const auto layers = ReadLayersWithGdal(output);
    // ASSERT ends the test here, because at("ARC") below would throw if the layer were absent.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers.at("ARC").features.size(), 7u);
    // UTM zone 13 spans 108 to 102 degrees west, so -106.79 fits, while an unprojected easting
    // would be a number of meters in the hundreds of thousands.
    EXPECT_NEAR(layers.at("ARC").features[0].coordinates[0].x, -106.79, 0.01) << "in degrees";
}

}  // namespace
}  // namespace quarnet::testing
