/*
 * Checks that DescribeDataset reports the projection, units, zone, datum and spheroid of a dataset
 * folder. Sample grids and coverages are taken from the fixtures; their prj.adf is also parsed as
 * a section of a projection file and compared with GDAL's reading of the folder. Further tests
 * write a prj.adf of their own into a temporary folder, or name a dataset that must be refused
 * with an EngineError.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "tests/platform/engine/prj/TranslatorTestSupport.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace vel::prj {
namespace {

using quarnet::testing::SampleData;
using quarnet::testing::TempDir;
using testing::SameSystem;

struct Sample {
    const char* folder;
    Description expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Sample;
// a failing case is then printed by its folder and not as raw bytes.
void PrintTo(const Sample& c, std::ostream* os) { *os << c.folder; }

class Samples : public ::testing::TestWithParam<Sample> {};

TEST_P(Samples, AreDescribedByTheirPrjAdf) {
    const Description d = DescribeDataset((SampleData() / GetParam().folder).string());
    const Description& e = GetParam().expected;
    EXPECT_EQ(d.projection, e.projection);
    EXPECT_EQ(d.units, e.units);
    EXPECT_EQ(d.zone, e.zone);
    EXPECT_EQ(d.datum, e.datum);
    EXPECT_EQ(d.spheroid, e.spheroid);
}

// The samples' own prj.adf as a section of a projection file is the system
// GDAL reads from it.
TEST_P(Samples, AsASectionAreTheSystemGdalReads) {
    const std::string folder = GetParam().folder;
    // The name must match in case on a case-sensitive file system. The search is case-sensitive
    // too: ABC3X1UC holds UC, while the word uppercase in its parent folder would not match.
    std::ifstream file(SampleData() / folder / (folder.find("UC") != std::string::npos ? "PRJ.ADF" : "prj.adf"));
    std::stringstream text;
    text << file.rdbuf();
    // The parser wants a whole file, so the text is put between INPUT and a minimal OUTPUT section
    // that is not looked at afterwards.
    const ProjectionFile sections =
        ParseProjectionFile("INPUT\n" + text.str() + "OUTPUT\nPROJECTION GEOGRAPHIC\nPARAMETERS\nEND\n", folder);
    const auto gdal = testing::GdalReadingOfDataset((SampleData() / folder).string());
    ASSERT_NE(gdal, nullptr);
    EXPECT_TRUE(SameSystem(*TranslateSection(sections.input), *gdal)) << text.str();
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Samples,
    ::testing::Values(Sample{"grid_abc3x1/abc3x1", {"UTM", "METERS", "55", "GDA94", "GRS80"}},
                      Sample{"grid_abc3x1_uppercase/ABC3X1UC", {"UTM", "METERS", "55", "GDA94", "GRS80"}},
                      Sample{"grid_teststa/teststa", {"GEOGRAPHIC", "DD", "", "GDA94", "GRS80"}},
                      Sample{"grid_elev_cm/elev_cm_clip2", {"ALBERS", "METERS", "", "NAD83", "GRS80"}},
                      Sample{"cov_lines/lines", {"UTM", "METERS", "13", "NAD27", "CLARKE1866"}},
                      Sample{"cov_polygons/polys", {"UTM", "METERS", "13", "NAD27", "CLARKE1866"}}),
    [](const ::testing::TestParamInfo<Sample>& c) {
        std::string name = c.param.folder;
        // Test names may hold letters, digits and underscores but no slash: grid_teststa/teststa
        // becomes teststa.
        return name.substr(name.find('/') + 1);
    });

TEST(DescribeDataset, RefusesADatasetWithoutAPrjAdf) {
    for (const std::string& dataset : {(SampleData() / "cov_points" / "points").string(), std::string("/no/such/grid")}) {
        try {
            DescribeDataset(dataset);
            FAIL() << dataset;
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(dataset), std::string::npos) << e.what();
        }
    }
}

TEST(DescribeDataset, ReadsWhatPrjAdfTextWrites) {
    TempDir dir;
    std::filesystem::create_directories(dir / "grid");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // DescribeDataset reads it.
    std::ofstream(dir / "grid" / "PRJ.ADF")
        << PrjAdfText(testing::Section({"PROJECTION STATEPLANE", "ZONE 4926", "DATUM NAD83", "UNITS FEET"}));
    const Description d = DescribeDataset((dir / "grid").string());
    EXPECT_EQ(d.projection, "STATEPLANE");
    EXPECT_EQ(d.zone, "3301");  // North Dakota North, by its FIPS code
    EXPECT_EQ(d.units, "FEET");
    EXPECT_EQ(d.datum, "NAD83");
    EXPECT_EQ(d.spheroid, "GRS80");
}

TEST(DescribeDataset, NamesAWellKnownTextPrjAdfWithTheKeywords) {
    TempDir dir;
    std::filesystem::create_directories(dir / "grid");
    OGRSpatialReference utm;
    utm.importFromEPSG(26713);
    char* wkt = nullptr;
    utm.exportToWkt(&wkt);
    // The text must be written before CPLFree releases it; exportToWkt leaves that buffer to the
    // caller.
    std::ofstream(dir / "grid" / "prj.adf") << wkt;
    CPLFree(wkt);
    const Description d = DescribeDataset((dir / "grid").string());
    EXPECT_EQ(d.projection, "UTM");
    EXPECT_EQ(d.zone, "13");
    EXPECT_EQ(d.units, "METERS");
    EXPECT_EQ(d.datum, "NAD27");
    EXPECT_EQ(d.spheroid, "CLARKE1866");
}

}  // namespace
}  // namespace vel::prj
