// Projected coverages read back with GDAL: every layer's features, their
// attributes and topology against the input's, every coordinate against
// ogr2ogr's projection of the same input, the recomputed measures against
// GDAL's own, and the tables registered where GDAL joins them.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/engine/CoverTestSupport.h"
#include "tests/platform/engine/EngineLineTest.h"
#include "tests/support/OgrReadBack.h"
#include "tests/support/TempDir.h"
#include "tools/coverage/SyntheticCoverage.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::OgrFeature;
using quarnet::testing::OgrLayer;
using quarnet::testing::ReadLayersWithGdal;
using namespace vel::testing;

using Layers = std::map<std::string, OgrLayer>;

// 1e-6 m, in degrees where the output is geographic.
constexpr double kMetre = 1.0;
// Metres in one degree, roughly, along the equator. Dividing by it turns the 1e-6 m tolerance into
// about 9e-12 degrees.
constexpr double kDegree = 111320.0;

// Returns the raw bytes, without newline translation; a file that cannot be opened gives an empty
// string, so callers that index into the result check its size first.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One step of float32 at that value: what single precision may round away.
double FloatStep(double value) {
    // The step grows with the magnitude: about 0.03 at 500,000 but 0.5 at 4,300,000. The absolute
    // value lets negative coordinates step away from zero too.
    const float f = static_cast<float>(value);
    return std::nextafter(std::fabs(f), INFINITY) - std::fabs(f);
}

// The vertex counts must agree before the loop indexes both lists. A failed ASSERT leaves only
// this helper, so the calling test goes on with its next feature.
void ExpectCoordinatesMatch(const OgrFeature& ours, const OgrFeature& reference, bool single, double unit,
                            const std::string& where) {
    ASSERT_EQ(ours.coordinates.size(), reference.coordinates.size()) << where;
    for (std::size_t i = 0; i < ours.coordinates.size(); ++i) {
        const auto& o = ours.coordinates[i];
        const auto& r = reference.coordinates[i];
        if (single) {
            // The reference is rounded to float32 first, as the output was, and one further step
            // is allowed because the two projections may fall on different sides of a rounding
            // boundary.
            EXPECT_LE(std::fabs(o.x - static_cast<float>(r.x)), FloatStep(r.x)) << where << " vertex " << i;
            EXPECT_LE(std::fabs(o.y - static_cast<float>(r.y)), FloatStep(r.y)) << where << " vertex " << i;
        } else {
            EXPECT_NEAR(o.x, r.x, 1e-6 / unit) << where << " vertex " << i;
            EXPECT_NEAR(o.y, r.y, 1e-6 / unit) << where << " vertex " << i;
        }
    }
}

// Every value but the recomputed measures is the input's; the coverage's own
// number and id fields carry its new name.
void ExpectAttributesKept(const OgrFeature& ours, const OgrFeature& input, const std::string& oldName,
                          const std::string& newName, const std::string& where) {
    // Walks the input's fields, so a field that went missing is caught while an additional one in
    // the output is not.
    for (const auto& [field, value] : input.fields) {
        if (field == "AREA" || field == "PERIMETER" || field == "LENGTH") continue;
        std::string renamed = field;
        // With POLYS projected to OUT, POLYS# is looked up as OUT# and POLYS-ID as OUT-ID; other
        // names are looked up unchanged.
        if (field == oldName + "#") renamed = newName + "#";
        if (field == oldName + "-ID") renamed = newName + "-ID";
        // Checked first so that a missing field is reported by name instead of ending in an
        // exception from at().
        ASSERT_EQ(ours.fields.count(renamed), 1u) << where << ": no field " << renamed;
        EXPECT_EQ(ours.fields.at(renamed), value) << where << ": " << renamed;
    }
}

// Compares the stored AREA and PERIMETER with the values measured on the geometry GDAL read back.
// The tolerance is relative: for an area of 5,000 it allows 50 in single precision and 0.005 in
// double.
void ExpectMeasuresOfGeometry(const OgrFeature& polygon, bool single, const std::string& where) {
    const double tolerance = single ? 1e-2 : 1e-6;
    EXPECT_NEAR(polygon.numbers.at("AREA"), polygon.area, tolerance * polygon.area) << where;
    EXPECT_NEAR(polygon.numbers.at("PERIMETER"), polygon.perimeter, tolerance * polygon.perimeter) << where;
}

struct CoverCase {
    const char* name;
    const char* sample;
    const char* coverage;
    // Text of the input section of the projection file; output holds that of the target section.
    const char* input;
    const char* output;
    const char* precisionLine;
    // The precision expected of the output, which also chooses between the float32 comparison and
    // the 1e-6 m one.
    bool single;
    // Whether the output is in degrees, so that the tolerance is scaled by kDegree.
    bool geographic;
    // False where ogr2ogr has to be told the input's system because the coverage does not state
    // it.
    bool inputHasPrj;
};

class CoverProjectorTest : public EngineLineTest {
protected:
    // Runs two lines on the same engine: the precision set by the first applies to the second, so
    // their order matters. Both must succeed, so tests that expect a refusal call Run directly.
    void Project(const fs::path& input, const fs::path& output, const std::string& projectionFile,
                 const std::string& precision = "Precision Single Highest") {
        ASSERT_EQ(Run(precision), 0) << Lines();
        ASSERT_EQ(Run("Project  Cover " + input.string() + " " + output.string() + " " + projectionFile), 0) << Lines();
    }
};

class CoverAgainstOgr2ogrTest : public CoverProjectorTest, public ::testing::WithParamInterface<CoverCase> {};

// Every feature of every layer is there with its attributes and topology;
// every coordinate is ogr2ogr's for the same input and target system.
TEST_P(CoverAgainstOgr2ogrTest, MatchesOgr2ogrFeatureByFeature) {
    const CoverCase& c = GetParam();
    const fs::path workspace = CopySampleWorkspace(c.sample, dir_.Path());
    const fs::path input = workspace / c.coverage;
    const std::string prj = Write("p.prj", ProjectionFileText(c.input, c.output));
    Project(input, workspace / "out", prj, c.precisionLine);
    // The file dblbnd.adf is expected in double precision outputs only, which makes it a quick
    // sign of the precision actually written.
    EXPECT_EQ(fs::exists(workspace / "out" / "dblbnd.adf"), !c.single) << "precision of the output";
    // An empty last argument leaves ogr2ogr to use the system stored with the coverage; otherwise
    // the input section is handed over as WKT.
    Ogr2ogr(input, dir_ / "reference.gpkg", SectionWkt(c.output), c.inputHasPrj ? "" : SectionWkt(c.input));

    const Layers in = ReadLayersWithGdal(input);
    const Layers ours = ReadLayersWithGdal(workspace / "out");
    const Layers reference = ReadLayersWithGdal(dir_ / "reference.gpkg");
    // Equal counts here, together with finding each input layer by name below, mean that no layer
    // was lost and none was added.
    ASSERT_EQ(ours.size(), in.size());
    std::string upperOld = c.coverage;
    for (char& ch : upperOld) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (const auto& [name, layer] : in) {
        ASSERT_EQ(ours.count(name), 1u) << name;
        const auto& ourFeatures = ours.at(name).features;
        // The three lists are walked with one index, so their sizes must be equal before the loop
        // starts.
        ASSERT_EQ(ourFeatures.size(), layer.features.size()) << name;
        const auto& referenceFeatures = reference.at(name).features;
        ASSERT_EQ(referenceFeatures.size(), layer.features.size()) << name;
        for (std::size_t i = 0; i < ourFeatures.size(); ++i) {
            const std::string where = std::string(c.name) + " " + name + " " + std::to_string(ourFeatures[i].id);
            // Features are paired by position; comparing the ids makes sure that the output kept
            // the input's order.
            EXPECT_EQ(ourFeatures[i].id, layer.features[i].id) << where;
            ExpectCoordinatesMatch(ourFeatures[i], referenceFeatures[i], c.single, c.geographic ? kDegree : kMetre, where);
            ExpectAttributesKept(ourFeatures[i], layer.features[i], upperOld, "OUT", where);
            // ExpectAttributesKept skips the measures, so for polygons they are checked here
            // against the new geometry.
            if (name == "PAL") ExpectMeasuresOfGeometry(ourFeatures[i], c.single, where);
        }
    }
}

// The cases cross the three samples with geographic and UTM targets in both precisions. Only the
// points cases pass the input's system to ogr2ogr.
INSTANTIATE_TEST_SUITE_P(
    Samples, CoverAgainstOgr2ogrTest,
    ::testing::Values(
        CoverCase{"polys_geographic_double", "cov_polygons", "polys", kUtm13Nad27, kGeographicWgs84,
                  "Precision Single Double", false, true, true},
        CoverCase{"polys_geographic_single", "cov_polygons", "polys", kUtm13Nad27, kGeographicWgs84,
                  "Precision Double Highest", true, true, true},
        CoverCase{"polys_utm12_nad83_double", "cov_polygons", "polys", kUtm13Nad27, kUtm12Nad83,
                  "Precision Single Double", false, false, true},
        CoverCase{"lines_utm12_nad83_single", "cov_lines", "lines", kUtm13Nad27, kUtm12Nad83,
                  "Precision Single Lowest", true, false, true},
        CoverCase{"lines_geographic_double", "cov_lines", "lines", kUtm13Nad27, kGeographicWgs84,
                  "Precision Single Double", false, true, true},
        CoverCase{"points_geographic_double", "cov_points", "points", kPointsSystem, kGeographicWgs84,
                  "Precision Single Double", false, true, false},
        CoverCase{"points_utm12_nad83_single", "cov_points", "points", kPointsSystem, kUtm12Nad83,
                  "Precision Double Single", true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- round trips

struct RoundTripCase {
    const char* name;
    const char* sample;
    const char* coverage;
    const char* home;  // the input's system
    // The system of the intermediate coverage; the second projection starts from it and returns to
    // home.
    const char* there;
    const char* precisionLine;
    // Applied to x and y separately, and always in the input's system, since the comparison
    // happens after the way back.
    double tolerance;  // metres
};

constexpr const char* kGeographicNad27 = "PROJECTION GEOGRAPHIC\nDATUM NAD27\nUNITS DD\nPARAMETERS\n";
constexpr const char* kGeographicNad83 = "PROJECTION GEOGRAPHIC\nDATUM NAD83\nUNITS DD\nPARAMETERS\n";
constexpr const char* kUtm12Nad27 = "PROJECTION UTM\nZONE 12\nDATUM NAD27\nUNITS METERS\nPARAMETERS\n";

class CoverRoundTripTest : public CoverProjectorTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Needs no outside reference: the second run reads what the first one wrote, so an error in either
// direction, or in writing and rereading, shows as a shift from the original. Only coordinates are
// compared; attributes are left to the ogr2ogr test.
TEST_P(CoverRoundTripTest, ThereAndBackReturnsTheInputsCoordinates) {
    const RoundTripCase& c = GetParam();
    const fs::path workspace = CopySampleWorkspace(c.sample, dir_.Path());
    // Both runs use the same precision line, so in the single precision case the coordinates are
    // rounded once on each way.
    Project(workspace / c.coverage, workspace / "there", Write("there.prj", ProjectionFileText(c.home, c.there)),
            c.precisionLine);
    // The sections of the projection file are swapped, so the second run undoes the first.
    Project(workspace / "there", workspace / "back", Write("back.prj", ProjectionFileText(c.there, c.home)),
            c.precisionLine);
    const Layers in = ReadLayersWithGdal(workspace / c.coverage);
    const Layers back = ReadLayersWithGdal(workspace / "back");
    for (const auto& [name, layer] : in) {
        ASSERT_EQ(back.at(name).features.size(), layer.features.size()) << name;
        for (std::size_t f = 0; f < layer.features.size(); ++f) {
            const auto& a = layer.features[f].coordinates;
            const auto& b = back.at(name).features[f].coordinates;
            // The loop below reads both lists with one index, and a projection without DENSIFY or
            // GENERALIZE should keep the vertex count.
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_NEAR(a[i].x, b[i].x, c.tolerance) << c.name << " " << name << " " << f;
                EXPECT_NEAR(a[i].y, b[i].y, c.tolerance) << c.name << " " << name << " " << f;
            }
        }
    }
}

// The tolerance follows what each trip can lose: 1e-6 for plain double precision, 1e-3 across a
// datum change and 1.0 with float32 storage.
INSTANTIATE_TEST_SUITE_P(
    Samples, CoverRoundTripTest,
    ::testing::Values(RoundTripCase{"polys_geographic_double", "cov_polygons", "polys", kUtm13Nad27, kGeographicNad27,
                                    "Precision Single Double", 1e-6},
                      RoundTripCase{"lines_utm12_double", "cov_lines", "lines", kUtm13Nad27, kUtm12Nad27,
                                    "Precision Single Double", 1e-6},
                      RoundTripCase{"points_geographic_double", "cov_points", "points", kPointsSystem, kGeographicNad83,
                                    "Precision Single Double", 1e-6},
                      // PROJ's inverse of a datum shift through WGS 84 is not exact: it
                      // returns within a fraction of a millimetre.
                      RoundTripCase{"polys_datum_change_double", "cov_polygons", "polys", kUtm13Nad27, kGeographicWgs84,
                                    "Precision Single Double", 1e-3},
                      // Two roundings to float32 of numbers near 4e6: a step is 0.5 m.
                      RoundTripCase{"polys_utm12_single", "cov_polygons", "polys", kUtm13Nad27, kUtm12Nad83,
                                    "Precision Single Single", 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- tables

// arc.dir's active table names, in order.
std::vector<std::string> ActiveTables(const fs::path& workspace) {
    // Keeps the order and any duplicates of arc.dir, so a test can compare the whole list and
    // notice a table that moved or was registered twice.
    const std::string directory = ReadFile(workspace / "info" / "arc.dir");
    std::vector<std::string> names;
    for (std::size_t offset = 0; offset + 380 <= directory.size(); offset += 380) {
        // A record counts as active only when the bytes at 62 and 63 are both zero; the others
        // keep their place in the file but are left out here.
        if (directory[offset + 62] != 0 || directory[offset + 63] != 0) continue;
        std::string name = directory.substr(offset, 32);
        // Removes the blanks that pad the name to 32 bytes, so that it can be compared with a
        // plain string.
        names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
}

TEST_F(CoverProjectorTest, TablesAreRegisteredInTheSameAndInAnotherWorkspaceAndJoinedByGdal) {
    const fs::path workspace = CopySampleWorkspace("cov_polygons", dir_.Path());
    const fs::path other = dir_ / "other";
    // The second workspace starts as an empty folder without info, so the run has to create
    // arc.dir there itself.
    fs::create_directory(other);
    const std::string prj = Write("p.prj", ProjectionFileText(kUtm13Nad27, kUtm12Nad83));
    Project(workspace / "polys", workspace / "near", prj);
    Project(workspace / "polys", other / "far", prj, "Precision Single Double");

    // The sample's own tables in the order they hold in arc.dir, which the run must not change.
    const std::vector<std::string> sample = {"LANDLICP.ACODE", "POLYS.BND", "POLYS.PAT", "LANDLICP.PCODE", "POLYS.TIC"};
    std::vector<std::string> expected = sample;
    for (const char* table : {"NEAR.BND", "NEAR.PAT", "NEAR.TIC"}) expected.push_back(table);
    EXPECT_EQ(ActiveTables(workspace), expected) << "the sample's tables stay, the new ones follow";
    // Only the three tables of the output itself are expected: the LANDLICP tables of the source
    // workspace are not carried along.
    EXPECT_EQ(ActiveTables(other), (std::vector<std::string>{"FAR.BND", "FAR.PAT", "FAR.TIC"}))
        << "internal tables stay in their workspace";
    // The table's data file holds a path relative to info, so ../near/pat.adf leads to the pat.adf
    // of the output. The path has 15 characters and the two blanks after it show the padding. In
    // the expected list NEAR.PAT stands at index 6, counted from zero, matching arc0006.
    EXPECT_EQ(ReadFile(workspace / "info" / "arc0006.dat").substr(0, 17), "../near/pat.adf  ");

    const Layers in = ReadLayersWithGdal(workspace / "polys");
    for (const auto& [output, name] : {std::pair{workspace / "near", "NEAR"}, std::pair{other / "far", "FAR"}}) {
        const Layers projected = ReadLayersWithGdal(output);
        for (const char* layer : {"PAL", "LAB"}) {
            ASSERT_EQ(projected.at(layer).features.size(), in.at(layer).features.size());
            for (std::size_t i = 0; i < in.at(layer).features.size(); ++i) {
                // Reading the id through GDAL proves more than the names in arc.dir: the value
                // appears only if GDAL finds the table and joins it to the features.
                EXPECT_EQ(projected.at(layer).features[i].fields.at(std::string(name) + "-ID"),
                          in.at(layer).features[i].fields.at("POLYS-ID"))
                    << output << " " << layer;
            }
        }
    }
}

TEST_F(CoverProjectorTest, AnArcTableAndAnnotationAreProjectedWithTheArcs) {
    // Writes 30 arcs and 4 annotations in double precision. Project's default line, Precision
    // Single Highest, keeps that, so the comparisons below use the 1e-6 m tolerance.
    quarnet::tools::WriteLineCoverage(dir_ / "roads", {30, 7, 4, coverage::Precision::Double});
    const std::string prj = Write("p.prj", ProjectionFileText(kUtm13Nad27, kGeographicWgs84));
    Project(dir_ / "roads", dir_ / "geo", prj);
    EXPECT_NE(Lines().find("30 arcs, 0 polygons, 0 labels and 4 annotations"), std::string::npos) << Lines();
    // No source system is given, so ogr2ogr relies on the one stored with the generated coverage.
    Ogr2ogr(dir_ / "roads", dir_ / "reference.gpkg", SectionWkt(kGeographicWgs84));
    const Layers in = ReadLayersWithGdal(dir_ / "roads");
    const Layers ours = ReadLayersWithGdal(dir_ / "geo");
    const Layers reference = ReadLayersWithGdal(dir_ / "reference.gpkg");
    ASSERT_EQ(ours.at("TXT").features.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ours.at("TXT").features[i].fields.at("Text"), in.at("TXT").features[i].fields.at("Text"));
        // The annotation's position is projected like any other coordinate, while its text has to
        // come through unchanged.
        ExpectCoordinatesMatch(ours.at("TXT").features[i], reference.at("TXT").features[i], false, kDegree, "TXT");
    }
    ASSERT_EQ(ours.at("ARC").features.size(), 30u);
    for (std::size_t i = 0; i < 30; ++i) {
        const OgrFeature& arc = ours.at("ARC").features[i];
        // Covers the arc table as well: ROADS# and ROADS-ID have to reappear as GEO# and GEO-ID,
        // and LENGTH is left to the check below.
        ExpectAttributesKept(arc, in.at("ARC").features[i], "ROADS", "GEO", "ARC");
        ExpectCoordinatesMatch(arc, reference.at("ARC").features[i], false, kDegree, "ARC");
        double length = 0;
        for (std::size_t v = 1; v < arc.coordinates.size(); ++v) {
            // Adds up the straight distances between neighbouring vertices in output coordinates,
            // with no correction for the earth's shape. A step of 0.003 by 0.004 degrees adds
            // 0.005.
            length += std::hypot(arc.coordinates[v].x - arc.coordinates[v - 1].x, arc.coordinates[v].y - arc.coordinates[v - 1].y);
        }
        EXPECT_NEAR(arc.numbers.at("LENGTH"), length, 1e-9) << "LENGTH in degrees, the output's units";
    }
}

// ---------------------------------------------------------------- precision

struct PrecisionCase {
    // The whole command line; its second word after Precision is the one that decides in the cases
    // below.
    const char* line;
    coverage::Precision input;
    bool doubleOutput;
};

class CoverPrecisionTest : public CoverProjectorTest, public ::testing::WithParamInterface<PrecisionCase> {};

TEST_P(CoverPrecisionTest, TheDerivedRuleDecidesTheOutputsPrecision) {
    const PrecisionCase& c = GetParam();
    // Two by two cells, hence the four polygons expected at the end, written in the precision
    // under test.
    quarnet::tools::WritePolygonCoverage(dir_ / "cells", {2, 2, 2, 50, c.input});
    Project(dir_ / "cells", dir_ / "out", Write("p.prj", ProjectionFileText(kUtm13Nad27, kUtm12Nad83)), c.line);
    const std::string arcs = ReadFile(dir_ / "out" / "arc.adf");
    // Guards the substr below, which throws when it starts beyond the end, as it would on the
    // empty string of a missing file.
    ASSERT_GE(arcs.size(), 8u);
    // Bytes 4 to 7 of the header tell the precisions apart: four FF bytes for double, 00 00 00 01
    // for single. The explicit length 4 is needed because the second literal starts with a zero
    // byte, where the string would otherwise end.
    EXPECT_EQ(arcs.substr(4, 4), c.doubleOutput ? std::string("\xFF\xFF\xFF\xFF", 4) : std::string("\0\0\0\1", 4));
    // Exactly one of the two tolerance files may exist: par.adf goes with double precision and
    // tol.adf with single.
    EXPECT_EQ(fs::exists(dir_ / "out" / "par.adf"), c.doubleOutput);
    EXPECT_EQ(fs::exists(dir_ / "out" / "tol.adf"), !c.doubleOutput);
    EXPECT_EQ(ReadLayersWithGdal(dir_ / "out").at("PAL").features.size(), 4u);
}

constexpr auto kSingle = coverage::Precision::Single;
constexpr auto kDouble = coverage::Precision::Double;
// Highest and Lowest both keep the input's precision, while Double and Single as the second word
// force it either way. The first word changes nothing in these rows, and with the second word left
// blank a single input stays single.
INSTANTIATE_TEST_SUITE_P(Rules, CoverPrecisionTest,
                         ::testing::Values(PrecisionCase{"Precision Single Highest", kSingle, false},
                                           PrecisionCase{"Precision Single Highest", kDouble, true},
                                           PrecisionCase{"Precision Double Lowest", kDouble, true},
                                           PrecisionCase{"Precision Double Lowest", kSingle, false},
                                           PrecisionCase{"Precision Single Double", kSingle, true},
                                           PrecisionCase{"Precision Double Single", kDouble, false},
                                           PrecisionCase{"Precision Double ", kSingle, false}));

// ---------------------------------------------------------------- the projection file

TEST_F(CoverProjectorTest, AnInputSectionThatDiffersFromPrjAdfIsAWarningAndTheTransformationIsNamed) {
    const fs::path workspace = CopySampleWorkspace("cov_polygons", dir_.Path());
    // Disagrees on purpose with the coverage's own prj.adf, which is for zone 13.
    const std::string zone12 = "PROJECTION UTM\nZONE 12\nDATUM NAD27\nUNITS METERS\nPARAMETERS\n";
    // Project asserts success, so this also shows that the mismatch does not stop the run.
    Project(workspace / "polys", workspace / "out", Write("p.prj", ProjectionFileText(zone12, kGeographicWgs84)));
    const std::string lines = Lines();
    EXPECT_NE(lines.find("Warning: "), std::string::npos) << lines;
    EXPECT_NE(lines.find("12"), std::string::npos) << lines;
    EXPECT_NE(lines.find("datum transformation NAD27 to WGS 84"), std::string::npos) << lines;

    // The counterpart: the same coverage with a matching section must not produce the warning.
    Project(workspace / "polys", workspace / "out2", Write("q.prj", ProjectionFileText(kUtm13Nad27, kGeographicWgs84)));
    EXPECT_EQ(Lines().find("differs"), std::string::npos) << Lines();
    // The output's prj.adf has to describe the target system, not the input's.
    EXPECT_NE(ReadFile(workspace / "out2" / "prj.adf").find("GEOGRAPHIC"), std::string::npos);
}

// The section with one more subcommand after its PROJECTION line.
std::string WithSubcommand(std::string section, const std::string& line) {
    // Turns "PROJECTION UTM", "ZONE 12" into "PROJECTION UTM", "DENSIFY 20", "ZONE 12" by
    // inserting after the first line break. The section is taken by value, so the shared constants
    // stay as they are.
    return section.insert(section.find('\n') + 1, line + "\n");
}

TEST_F(CoverProjectorTest, DensifyAddsVerticesBeforeAndGeneralizeRemovesThemAfterTheTransformation) {
    const fs::path workspace = CopySampleWorkspace("cov_lines", dir_.Path());
    const Layers in = ReadLayersWithGdal(workspace / "lines");
    // Placed in the input section, DENSIFY works on the coordinates before projection, so the 20
    // is measured in the input's units.
    const std::string densify = WithSubcommand(kUtm13Nad27, "DENSIFY 20");
    Project(workspace / "lines", workspace / "dense", Write("d.prj", ProjectionFileText(densify, kUtm12Nad83)),
            "Precision Single Double");
    EXPECT_NE(Lines().find("DENSIFY 20:"), std::string::npos) << Lines();
    const Layers dense = ReadLayersWithGdal(workspace / "dense");
    for (std::size_t f = 0; f < in.at("ARC").features.size(); ++f) {
        const auto& line = in.at("ARC").features[f].coordinates;
        // Starts at 1 for the first vertex of the arc; each segment then adds the pieces it is cut
        // into, since every piece ends in one vertex.
        std::size_t expected = 1;
        for (std::size_t i = 1; i < line.size(); ++i) {
            // Rounding up keeps each piece at 20 or less: a segment of 50 becomes three pieces and
            // adds 3, one of 40 becomes two, and one shorter than 20 stays whole and adds 1.
            expected += static_cast<std::size_t>(std::ceil(std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y) / 20));
        }
        EXPECT_EQ(dense.at("ARC").features[f].coordinates.size(), expected) << "arc " << f + 1;
    }

    // The tolerance of 100,000 is meant to exceed any bend in the sample, so every inner vertex
    // can go and only the two ends, which hold the topology, remain.
    const std::string generalize = WithSubcommand(kUtm12Nad83, "GENERALIZE 100000");
    // Reads the densified coverage and names the same system on both sides, so GENERALIZE is the
    // only thing that can change the vertex counts.
    Project(workspace / "dense", workspace / "bare", Write("g.prj", ProjectionFileText(kUtm12Nad83, generalize)));
    const Layers bare = ReadLayersWithGdal(workspace / "bare");
    for (const OgrFeature& arc : bare.at("ARC").features) {
        EXPECT_EQ(arc.coordinates.size(), 2u) << "only the nodes stay of arc " << arc.id;
    }
    // Calls Run instead of Project because a failure is wanted here: a negative distance must be
    // refused with a message that quotes it.
    EXPECT_NE(Run("Project Cover " + (workspace / "lines").string() + " " + (workspace / "bad").string() + " " +
                  Write("b.prj", ProjectionFileText(kUtm13Nad27, WithSubcommand(kUtm12Nad83, "DENSIFY -3")))),
              0);
    EXPECT_NE(Lines().find("DENSIFY -3 is not a positive distance"), std::string::npos) << Lines();
}

// ---------------------------------------------------------------- failures

TEST_F(CoverProjectorTest, ADamagedInputFailsNamingItsFileAndLeavesNothing) {
    const fs::path workspace = CopySampleWorkspace("cov_polygons", dir_.Path());
    // Taken before the failing run, so that the check below can demand that arc.dir is the same
    // byte for byte.
    const std::string arcDir = ReadFile(workspace / "info" / "arc.dir");
    std::string pal = ReadFile(workspace / "polys" / "pal.adf");
    // Cutting the last 10 bytes leaves the start of the file readable, so the damage shows only
    // once the reader gets to the end.
    pal.resize(pal.size() - 10);
    // Opening for output empties the file first, which makes it really shorter, and the temporary
    // stream closes it before the run starts.
    std::ofstream(workspace / "polys" / "pal.adf", std::ios::binary) << pal;
    const std::string prj = Write("p.prj", ProjectionFileText(kUtm13Nad27, kGeographicWgs84));
    EXPECT_NE(Run("Project Cover " + (workspace / "polys").string() + " " + (workspace / "out").string() + " " + prj), 0);
    EXPECT_NE(Lines().find((workspace / "polys" / "pal.adf").string()), std::string::npos) << Lines();
    std::set<std::string> names;
    // Lists dot-named entries too, so a leftover working folder would break the comparison just as
    // an output folder would.
    for (const auto& entry : fs::directory_iterator(workspace)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"info", "polys"})) << "no output and no hidden folder";
    EXPECT_EQ(ReadFile(workspace / "info" / "arc.dir"), arcDir);

    // The input is still the damaged one, yet the message has to be about the output's name, which
    // starts with a digit.
    EXPECT_NE(Run("Project Cover " + (workspace / "polys").string() + " " + (workspace / "9lives").string() + " " + prj), 0);
    EXPECT_NE(Lines().find("cannot name a coverage"), std::string::npos) << Lines();
    // A folder that does not exist must be reported as a problem with the input coverage.
    EXPECT_NE(Run("Project Cover " + (workspace / "nothing").string() + " " + (workspace / "out").string() + " " + prj), 0);
    EXPECT_NE(Lines().find("the input coverage"), std::string::npos) << Lines();
}

}  // namespace
}  // namespace vel
