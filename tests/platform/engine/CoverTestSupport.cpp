/*
 * Builds the inputs and the reference output for coverage projection tests. Sample workspaces are
 * copied, sections become a whole projection file or the engine's own WKT, and that WKT can then
 * tell ogr2ogr which system to project into.
 */
#include "tests/platform/engine/CoverTestSupport.h"

#include <ogr_spatialref.h>

#include <fstream>

#include "platform/engine/prj/ProjBridge.h"
#include "platform/engine/prj/ProjectionSections.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/RunCommand.h"

namespace vel::testing {

namespace fs = std::filesystem;
using quarnet::testing::RunCommand;
using quarnet::testing::ShellQuote;

std::string ProjectionFileText(const std::string& input, const std::string& output) {
    return "INPUT\n" + input + "OUTPUT\n" + output + "END\n";
}

fs::path CopySampleWorkspace(const std::string& sample, const fs::path& folder) {
    const fs::path workspace = folder / sample;
    fs::copy(quarnet::testing::SampleData() / sample, workspace, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(workspace)) {
        // A copied file can keep the read-only mode of its sample, so the owner's write bit is
        // added on top of the bits already there.
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    fs::permissions(workspace, fs::perms::owner_write, fs::perm_options::add);
    return workspace;
}

std::string SectionWkt(const std::string& section) {
    // The parser gets a complete file, so the one section stands as both input and output; the
    // translation is then read from the input side.
    const prj::ProjectionFile file = prj::ParseProjectionFile(ProjectionFileText(section, section), "test");
    return prj::Wkt2(*prj::TranslateSection(file.input));
}

void Ogr2ogr(const fs::path& input, const fs::path& geopackage, const std::string& targetWkt,
             const std::string& sourceWkt) {
    const fs::path target = geopackage.string() + ".target.wkt";
    std::ofstream(target) << targetWkt;
    std::string command = "ogr2ogr -f GPKG -preserve_fid -t_srs " + ShellQuote(target.string());
    if (!sourceWkt.empty()) {
        const fs::path source = geopackage.string() + ".source.wkt";
        std::ofstream(source) << sourceWkt;
        command += " -s_srs " + ShellQuote(source.string());
    }
    command += " " + ShellQuote(geopackage.string()) + " " + ShellQuote(input.string()) + " 2>&1";
    const auto result = RunCommand(command);
    // ASSERT_EQ leaves just this function; the calling test runs on after a failure.
    ASSERT_EQ(result.status, 0) << command << "\n" << result.output;
}

}  // namespace vel::testing
