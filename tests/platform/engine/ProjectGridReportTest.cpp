// What Project Grid tells about the systems of a run: where the INPUT section
// of the projection file differs from the input grid's own prj.adf (and, in
// the same words, a coverage's), and which datum transformation PROJ uses
// between the input and the output.

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <fstream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/grid/GridWriter.h"
#include "platform/engine/prj/TransformationReport.h"
#include "tests/platform/engine/EngineLineTest.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::RunCommand;
using quarnet::testing::SampleData;
using quarnet::testing::ShellQuote;
using quarnet::testing::TempDir;

const fs::path kElev = SampleData() / "grid_elev_cm" / "elev_cm_clip2";  // ALBERS, NAD83, DMS parameters
const fs::path kTeststa = SampleData() / "grid_teststa" / "teststa";     // GEOGRAPHIC, GDA94
const fs::path kAbc = SampleData() / "grid_abc3x1" / "abc3x1";           // UTM 55 by Yshift 10000000, GDA94

// The middle of a warning: the prj.adf's item stands before it and the INPUT section's item after
// it, as in "with the datum NAD83, but the projection file's INPUT section says NAD27."
constexpr const char* kStated = ", but the projection file's INPUT section says ";

// Reads the bytes as they are, line ends included. A file that cannot be opened gives an empty
// string, which Project must not be handed as its INPUT section.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A prj.adf of a UTM zone in the layout of the samples.
std::string UtmPrjAdf(int zone, const std::string& datumLines, const std::string& units = "METERS") {
    // datumLines goes in as it stands: it is empty or ends with a line break, or the Units line
    // would run on from it.
    return "Projection    UTM\nZone          " + std::to_string(zone) + "\n" + datumLines + "Units         " + units +
           "\nZunits        NO\nParameters    \n";
}

// Runs Project Grid or Project Cover as command lines and sorts what messages_ holds afterwards.
// The tests compare these lists whole after one run and again after the next without emptying
// messages_, so they rely on Run leaving only its own run's lines there.
class ProjectGridReportTest : public testing::EngineLineTest {
protected:
    std::vector<std::string> LinesStartingWith(const std::string& start) const {
        std::vector<std::string> lines;
        for (int i = 0; i < messages_.Count(); ++i) {
            if (messages_.Element(i).rfind(start, 0) == 0) lines.push_back(messages_.Element(i));
        }
        return lines;
    }
    std::vector<std::string> Warnings() const { return LinesStartingWith(kWarningPrefix); }
    std::vector<std::string> TransformationLines() const {
        // Gathers both forms, a transformation used and none needed, so that a test expecting
        // exactly one line also notices when both are told. Lines of the first form come first,
        // whatever their order in messages_.
        std::vector<std::string> lines = LinesStartingWith("Project: datum transformation");
        for (std::string& line : LinesStartingWith("Project: no datum transformation")) lines.push_back(line);
        return lines;
    }

    // Projects the grid (or, with type "Cover", the coverage) with a projection
    // file of that INPUT section to geographic coordinates on outputDatum; the
    // output folder.
    fs::path Project(const fs::path& grid, const std::string& input, const std::string& outputDatum, int& status,
                     const std::string& type = "Grid") {
        // A fresh number for each run keeps its projection file and output apart from those of
        // earlier runs, so a test can project one input twice.
        const std::string name = "run" + std::to_string(++runs_);
        const fs::path prj = dir_ / (name + ".prj");
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before Run reads it. input must not be empty, as back() is taken of it; a missing final
        // line break is added, or OUTPUT would join the last parameter.
        std::ofstream(prj) << "INPUT\n"
                           << input << (input.back() == '\n' ? "" : "\n")
                           << "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM " << outputDatum << "\nPARAMETERS\nEND\n";
        const fs::path output = dir_ / name;
        status = Run("Project " + type + " " + grid.string() + " " + output.string() + " " + prj.string());
        return output;
    }

    // A 40 x 40 grid with that prj.adf, or none when the text is empty; by
    // default of 30 m cells in UTM zone 13 (Colorado).
    fs::path MakeGrid(const std::string& name, const std::string& prjAdf, double left = 500000,
                      double top = 4500000, double cellSize = 30) {
        grid::GridSpec spec;
        spec.columns = spec.rows = 40;
        spec.cellSize = cellSize;
        // With the defaults the grid starts on the central meridian of zone 13, easting 500000 at
        // 105 degrees west, and covers 40 x 30 = 1200 m each way, about 0.014 degrees of
        // longitude. That keeps it inside the box of kColorado, which has to change along with
        // these defaults.
        spec.left = left;
        spec.top = top;
        const fs::path folder = dir_ / name;
        grid::GridWriter writer(folder, spec);
        // Without this call the grid has no prj.adf at all, which is a case of its own and lets a
        // test put something else in that place.
        if (!prjAdf.empty()) writer.SetProjectionText(prjAdf);
        std::vector<float> row(40, 1500.0f);
        for (int r = 0; r < 40; ++r) writer.WriteRows(1, row.data());
        writer.Finish();
        return folder;
    }

    // Opening the output shows that a warning did not cost the result. ASSERT_NE leaves this
    // helper, not the calling test, so a loop over cases goes on.
    static void ExpectReadableGrid(const fs::path& output, const std::string& what) {
        GDALDataset* result = GDALDataset::Open(output.c_str(), GDAL_OF_RASTER);
        ASSERT_NE(result, nullptr) << what << ": the output is written all the same";
        EXPECT_GT(result->GetRasterXSize(), 0) << what;
        EXPECT_GT(result->GetRasterYSize(), 0) << what;
        GDALClose(result);
    }

    int runs_ = 0;
};

// The elev sample's Albers parameters, as lines: 1st and 2nd standard
// parallel, central meridian, latitude of origin, false easting, northing.
std::string Albers(const std::string& parameters, const std::string& otherLines = "DATUM NAD83\n") {
    return "PROJECTION ALBERS\n" + otherLines + "PARAMETERS\n" + parameters;
}

// Angles are in degrees, minutes and seconds: 29 30 0 is 29.5. These match the elev sample's own
// prj.adf, so a case on that sample differs only in the item it changes.
const std::string kElevParameters = "29 30 0\n45 30 0\n-96 0 0\n23 0 0\n0\n0\n";

// Each case changes one item at most and states the exact warning, or none. Around the tolerances,
// 0.003 seconds is 0.003 / 3600 = 0.00000083 degrees and passes, while 29.500002 is 0.000002 off
// and is told; 0.0009 m passes, 0.002 m is told. A difference is only a warning, so each run must
// still return 0 and write a readable grid.
TEST_F(ProjectGridReportTest, EachItemInWhichTheInputSectionDiffersFromThePrjAdfIsAWarning) {
    const fs::path feet = MakeGrid("feet", UtmPrjAdf(13, "Datum         EUR\nSpheroid      INT1909\n", "FEET"));
    const struct {
        const char* name;
        fs::path grid;
        std::string input;
        std::string datum;      // of the INPUT and OUTPUT sections: no datum transformation interferes
        std::string described;  // the warning after "is described in its prj.adf ", or "" for none
    } cases[] = {
        {"the prj.adf's own text", kElev, ReadText(kElev / "prj.adf"), "NAD83", ""},
        {"other spellings: decimal degrees, lower case, default units, no spheroid", kElev,
         "projection albers\ndatum nad83\nparameters\n29.5\n45.5\n-96\n23\n0.0\n0.0\n", "NAD83", ""},
        {"within a millionth of a degree and a millimetre", kElev,
         Albers("29 30 0.003\n45.5000009\n-96 0 0\n23 0 0\n0.0009\n-0.0009\n"), "NAD83", ""},
        {"a southern zone as a negative zone", kAbc, "PROJECTION UTM\nZONE -55\nDATUM GDA94\nPARAMETERS\n", "GDA94",
         ""},
        {"two names of one datum, of one spheroid, of one unit", feet,
         "PROJECTION UTM\nZONE 13\nDATUM ED50\nSPHEROID INT1924\nUNITS 3.2808333333333333\nPARAMETERS\n", "ED50", ""},
        {"projection", kTeststa, Albers(kElevParameters, "DATUM GDA94\n"), "GDA94",
         std::string("as GEOGRAPHIC") + kStated + "ALBERS."},
        {"datum", kElev, Albers(kElevParameters, "DATUM NAD27\n"), "NAD27",
         std::string("with the datum NAD83") + kStated + "NAD27."},
        {"units", kElev, Albers(kElevParameters, "DATUM NAD83\nUNITS FEET\n"), "NAD83",
         std::string("with the units METERS") + kStated + "FEET."},
        {"zone", kAbc, "PROJECTION UTM\nZONE -54\nDATUM GDA94\nPARAMETERS\n", "GDA94",
         std::string("with the zone 55 south") + kStated + "54 south."},
        {"a parameter", kElev, Albers("29 30 0\n45 30 0\n-95 0 0\n23 0 0\n0\n0\n"), "NAD83",
         std::string("with the central meridian -96") + kStated + "-95."},
        {"an angle past a millionth of a degree", kElev, Albers("29.500002\n45 30 0\n-96 0 0\n23 0 0\n0\n0\n"), "NAD83",
         std::string("with the 1st standard parallel 29.5") + kStated + "29.500002."},
        {"a length past a millimetre", kElev, Albers("29 30 0\n45 30 0\n-96 0 0\n23 0 0\n0.002\n0\n"), "NAD83",
         std::string("with the false easting (meters) 0") + kStated + "0.002."},
    };
    for (const auto& c : cases) {
        int status = -1;
        const fs::path output = Project(c.grid, c.input, c.datum, status);
        EXPECT_EQ(status, 0) << c.name << "\n" << Lines();
        // Zero or one line. Comparing the whole list, not searching it, also fails the case when a
        // second item is warned of.
        const std::vector<std::string> expected =
            c.described.empty() ? std::vector<std::string>{}
                                : std::vector<std::string>{"Warning: the input grid " + c.grid.string() +
                                                           " is described in its prj.adf " + c.described};
        EXPECT_EQ(Warnings(), expected) << c.name << "\n" << Lines();
        ExpectReadableGrid(output, c.name);
    }
}

// Items that differ at once each get their line.
TEST_F(ProjectGridReportTest, SeveralDifferencesGiveALineEach) {
    int status = -1;
    // Central meridian, datum and units are changed at once. The lists are compared element by
    // element, so the order is checked too: the parameter, then the datum, then the units.
    Project(kElev, Albers("29 30 0\n45 30 0\n-95 0 0\n23 0 0\n0\n0\n", "DATUM NAD27\nUNITS FEET\n"), "NAD27", status);
    EXPECT_EQ(status, 0) << Lines();
    const std::string start = "Warning: the input grid " + kElev.string() + " is described in its prj.adf ";
    EXPECT_EQ(Warnings(), (std::vector<std::string>{start + "with the central meridian -96" + kStated + "-95.",
                                                    start + "with the datum NAD83" + kStated + "NAD27.",
                                                    start + "with the units METERS" + kStated + "FEET."}))
        << Lines();
}

// A prj.adf in well-known text has no items to name; it is compared whole.
TEST_F(ProjectGridReportTest, APrjAdfInWellKnownTextIsComparedAsAWhole) {
    OGRSpatialReference utm13;
    ASSERT_EQ(utm13.importFromEPSG(26913), OGRERR_NONE);
    char* wkt = nullptr;
    // GDAL allocates the text and the caller frees it. MakeGrid takes it as a std::string, a copy,
    // so it can be freed once the grid is written.
    utm13.exportToWkt(&wkt);
    const fs::path grid = MakeGrid("wkt", wkt);
    CPLFree(wkt);
    int status = -1;
    Project(grid, "PROJECTION UTM\nZONE 13\nDATUM NAD83\nPARAMETERS\n", "NAD83", status);
    EXPECT_EQ(status, 0) << Lines();
    EXPECT_TRUE(Warnings().empty()) << Lines();
    Project(grid, "PROJECTION UTM\nZONE 12\nDATUM NAD83\nPARAMETERS\n", "NAD83", status);
    EXPECT_EQ(status, 0) << Lines();
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Warning: the input grid " + grid.string() +
                                                   " is described in its prj.adf as NAD83 / UTM zone 13N, which is not "
                                                   "the system the projection file's INPUT section describes."})
        << Lines();
}

// An unreadable prj.adf does not stop the run: one plain line gives the reason, and there is no
// warning. The INPUT section says zone 14 while the file with the unknown keyword says zone 13, so
// a comparison made in spite of the error would show as a warning.
TEST_F(ProjectGridReportTest, APrjAdfThatCannotBeReadIsNotComparedAndSaysSo) {
    // In the last case 2 << 20 adds 2097152 line breaks to a short text, and the expected byte
    // count is the sum of the two sizes.
    const struct {
        const char* name;
        std::string prjAdf;  // the text, or "/" for a folder in its place
        std::string reason;
    } cases[] = {
        {"an unknown projection", "Projection    MYSTERY\nParameters\n", "the projection MYSTERY is not known"},
        {"an empty file", " \n", "it is empty"},
        {"a folder", "/", "is not a regular file but a folder"},
        {"an unknown keyword", UtmPrjAdf(13, "Colour        BLUE\n"), "the subcommand COLOUR is not known"},
        {"a file larger than a projection file", UtmPrjAdf(14, "") + std::string(2 << 20, '\n'),
         "is too large: it holds " + std::to_string(UtmPrjAdf(14, "").size() + (2 << 20)) + " bytes"},
    };
    for (const auto& c : cases) {
        // The difference of the two addresses is the case's index, which gives each grid its own
        // folder. The grid is made without a prj.adf so that create_directory does not find a file
        // in its place.
        const fs::path grid = MakeGrid(std::string("spoilt") + std::to_string(&c - cases), "");
        if (c.prjAdf == "/") {
            fs::create_directory(grid / "prj.adf");
        } else {
            std::ofstream(grid / "prj.adf") << c.prjAdf;
        }
        int status = -1;
        const fs::path output = Project(grid, "PROJECTION UTM\nZONE 14\nDATUM NAD83\nPARAMETERS\n", "NAD83", status);
        EXPECT_EQ(status, 0) << c.name << "\n" << Lines();
        EXPECT_TRUE(Warnings().empty()) << c.name << ": nothing was compared\n" << Lines();
        const std::vector<std::string> said =
            LinesStartingWith("Project: the prj.adf of the input grid " + grid.string());
        ASSERT_EQ(said.size(), 1u) << c.name << "\n" << Lines();
        EXPECT_NE(said[0].find("cannot be read ("), std::string::npos) << said[0];
        EXPECT_NE(said[0].find(c.reason), std::string::npos) << c.name << ": " << said[0];
        EXPECT_NE(said[0].find("it was not compared with the projection file's INPUT section."), std::string::npos)
            << said[0];
        ExpectReadableGrid(output, c.name);
    }
}

// The lines name the input as what it is: a coverage is no grid.
TEST_F(ProjectGridReportTest, TheLinesAboutThePrjAdfNameTheKindOfInput) {
    const std::string nad27 = "Datum         NAD27\nSpheroid      CLARKE1866\n";
    const fs::path coverage = dir_ / "cov_lines" / "lines";
    // The whole workspace is copied, not the lines folder alone, because a coverage also relies on
    // the info folder beside it. Only the second copy gets its prj.adf overwritten, so the sample
    // and the first copy stay as they were.
    fs::copy(SampleData() / "cov_lines", dir_ / "cov_lines", fs::copy_options::recursive);
    const fs::path spoiltCoverage = dir_ / "cov_spoilt" / "lines";
    fs::copy(SampleData() / "cov_lines", dir_ / "cov_spoilt", fs::copy_options::recursive);
    std::ofstream(spoiltCoverage / "prj.adf") << "Projection    MYSTERY\nParameters\n";
    const std::string zone12 = "PROJECTION UTM\nZONE 12\nDATUM NAD27\nPARAMETERS\n";
    const struct {
        const char* type;
        fs::path input;
        std::string line;  // the line about the prj.adf, or how it starts
    } cases[] = {
        {"Grid", MakeGrid("grid13", UtmPrjAdf(13, nad27)),
         "Warning: the input grid " + (dir_ / "grid13").string() + " is described in its prj.adf with the zone 13" +
             kStated + "12."},
        {"Cover", coverage,
         "Warning: the input coverage " + coverage.string() + " is described in its prj.adf with the zone 13" +
             kStated + "12."},
        {"Grid", MakeGrid("gridspoilt", "Projection    MYSTERY\nParameters\n"),
         "Project: the prj.adf of the input grid " + (dir_ / "gridspoilt").string() + " cannot be read ("},
        {"Cover", spoiltCoverage,
         "Project: the prj.adf of the input coverage " + spoiltCoverage.string() + " cannot be read ("},
    };
    for (const auto& c : cases) {
        int status = -1;
        Project(c.input, zone12, "NAD27", status, c.type);
        EXPECT_EQ(status, 0) << c.input << "\n" << Lines();
        EXPECT_EQ(LinesStartingWith(c.line).size(), 1u) << c.line << "\n" << Lines();
        // Searches the text of the whole run for the other kind's name, so one stray wording fails
        // the case. The conversion to std::string makes this a comparison of text, where two const
        // char* would compare addresses.
        EXPECT_EQ(Lines().find(std::string(c.type) == "Cover" ? "input grid" : "input coverage"), std::string::npos)
            << Lines();
    }
}

TEST_F(ProjectGridReportTest, AGridWithoutPrjAdfIsNotCompared) {
    const fs::path grid = MakeGrid("bare", "");
    int status = -1;
    Project(grid, "PROJECTION UTM\nZONE 14\nDATUM NAD83\nPARAMETERS\n", "NAD83", status);
    EXPECT_EQ(status, 0) << Lines();
    EXPECT_TRUE(Warnings().empty()) << Lines();
    EXPECT_EQ(Lines().find("prj.adf"), std::string::npos) << Lines();
}

// PROJ's own choice for the area, the way the warp asks for it: the first
// operation of projinfo's list with missing grids left out.
struct ProjChoice {
    std::string name;
    std::string accuracy;  // "11 m", or "unknown accuracy"
};
// The grids of MakeGrid lie inside this box.
constexpr const char* kColorado = " --bbox -105.01,40.63,-104.98,40.66";
// Asks PROJ's own tool, so the expected name follows the PROJ database and grids of the machine,
// not a fixed text. An empty area leaves the box out of the command. The strings come back empty
// when no operation is listed, which the caller has to check.
ProjChoice ProjinfoChoice(const std::string& source, const std::string& target, const std::string& area) {
    const auto listed = RunCommand("projinfo -s " + ShellQuote(source) + " -t " + ShellQuote(target) + area +
                                   " --spatial-test intersects --grid-check discard_missing --summary 2>/dev/null");
    std::istringstream lines(listed.output);
    std::string line;
    std::getline(lines, line);  // "Candidate operations found: N"
    std::getline(lines, line);  // "ID, NAME, ACCURACY, AREA"
    // Fields are cut at a comma and blank. On a line that reads "ID, NAME, ACCURACY, AREA" the
    // name starts at 4 and ends before 8, and the accuracy runs from 10 to before 18.
    const std::size_t nameStart = line.find(", ") + 2;
    const std::size_t nameEnd = line.find(", ", nameStart);
    const std::size_t accuracyEnd = line.find(", ", nameEnd + 2);
    // Without a candidate line there are too few separators: find gives npos, and npos + 2 wraps
    // round to 1, from where the next search finds nothing either. Leaving here keeps substr from
    // cutting at such positions.
    if (nameEnd == std::string::npos || accuracyEnd == std::string::npos) return {};
    return {line.substr(nameStart, nameEnd - nameStart), line.substr(nameEnd + 2, accuracyEnd - nameEnd - 2)};
}

// Looks in the top level of each folder PROJ searches. The list ends with a null pointer and is
// tested for being null itself; it belongs to the caller, who frees it with CSLDestroy.
bool ProjGridInstalled(const std::string& name) {
    char** paths = OSRGetPROJSearchPaths();
    bool found = false;
    for (int i = 0; paths != nullptr && paths[i] != nullptr; ++i) {
        found = found || fs::exists(fs::path(paths[i]) / name);
    }
    CSLDestroy(paths);
    return found;
}

TEST_F(ProjectGridReportTest, TheDatumTransformationAndItsAccuracyAreReported) {
    // EPSG 4267 is NAD27 and 4269 is NAD83. The choice is asked for twice, since the first
    // operation listed for the grids' area need not be the first one listed without an area.
    const ProjChoice nad27 = ProjinfoChoice("EPSG:4267", "EPSG:4269", kColorado);
    const ProjChoice anywhere = ProjinfoChoice("EPSG:4267", "EPSG:4269", "");
    ASSERT_FALSE(nad27.name.empty() || anywhere.name.empty()) << "projinfo lists no NAD27 to NAD83 transformation";
    // Either file name counts as installed. If neither is there, the first case expects the
    // warning that a less accurate transformation was used; otherwise it expects none.
    const bool conusInstalled = ProjGridInstalled("us_noaa_conus.tif") || ProjGridInstalled("conus");
    const std::string noTransformation =
        "Project: no datum transformation: the input and the output system share their datum.";
    // Longitudes past 180 make no area of interest: PROJ chooses point by point.
    const std::string pastTheAntimeridian =
        "Projection    GEOGRAPHIC\nDatum         NAD27\nSpheroid      CLARKE1866\nUnits         DD\nParameters\n";
    const struct {
        const char* name;
        // The same text serves as the grid's prj.adf and as the INPUT section, so no difference
        // between them is warned of and a warning can only concern the transformation.
        std::string prjAdf;  // of the grid, and its INPUT section
        std::string outputDatum;
        std::string reported;  // the line about the transformation
        std::string warning;   // the warning about a missing grid, or ""
    } cases[] = {
        {"NAD27 to NAD83", UtmPrjAdf(13, "Datum         NAD27\nSpheroid      CLARKE1866\n"), "NAD83",
         "Project: datum transformation " + nad27.name + ", stated accuracy " + nad27.accuracy + ".",
         conusInstalled ? ""
                        : "Warning: the more accurate datum transformation NAD27 to NAD83 (1) (stated accuracy 0.15 m) "
                          "needs the grid us_noaa_conus.tif, which is not installed; " +
                              nad27.name + " was used instead."},
        {"NAD27 to NAD83 without an area", pastTheAntimeridian, "NAD83",
         "Project: datum transformation " + anywhere.name + ", stated accuracy " + anywhere.accuracy +
             "; the extent of the input is not known in degrees, so PROJ may use others in places.",
         ""},
        {"WGS84 to WGS84", UtmPrjAdf(13, "Datum         WGS84\n"), "WGS84", noTransformation, ""},
        {"NAD83 to NAD83", UtmPrjAdf(13, "Datum         NAD83\nSpheroid      GRS80\n"), "NAD83", noTransformation, ""},
        {"no datum to NAD83", UtmPrjAdf(13, "Spheroid      CLARKE1866\n"), "NAD83",
         "Project: datum transformation Ballpark geographic offset from Unknown datum based upon the Clarke 1866 "
         "ellipsoid to NAD83, accuracy unknown; a ballpark transformation, which may be off by many metres.",
         ""},
    };
    for (const auto& c : cases) {
        const std::string name = std::string("grid") + std::to_string(&c - cases);
        // This grid runs from 175 to 175 + 40 x 0.5 = 195 degrees, past 180, so the report has no
        // area to go by. Its case expects no warning of a missing grid, whether or not conus is
        // installed.
        const fs::path grid = c.prjAdf == pastTheAntimeridian ? MakeGrid(name, c.prjAdf, 175, 60, 0.5)
                                                              : MakeGrid(name, c.prjAdf);
        int status = -1;
        const fs::path output = Project(grid, c.prjAdf, c.outputDatum, status);
        EXPECT_EQ(status, 0) << c.name << "\n" << Lines();
        EXPECT_EQ(TransformationLines(), std::vector<std::string>{c.reported}) << c.name << "\n" << Lines();
        EXPECT_EQ(Warnings(), c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning})
            << c.name << "\n"
            << Lines();
        ExpectReadableGrid(output, c.name);
    }
}

// What PROJ says when it cannot answer reaches the message line, not the terminal.
TEST(TransformationReportTest, WhatPROJCannotReadIsSaidWithItsReason) {
    OGRSpatialReference wgs84;
    ASSERT_EQ(wgs84.importFromEPSG(4326), OGRERR_NONE);
    char* wkt = nullptr;
    wgs84.exportToWkt(&wkt);
    MessageList out;
    // The input text lacks its closing bracket while the output text is valid, so the complaint
    // has to be about the input system.
    prj::TransformationReport("GEOGCRS[\"broken\"", wkt, std::nullopt).AddTo(out);
    CPLFree(wkt);
    ASSERT_EQ(out.Count(), 1);
    const std::string start = "Project: the datum transformation cannot be reported: PROJ cannot read the input system: ";
    EXPECT_EQ(out.Element(0).rfind(start, 0), 0u) << out.Element(0);
    // start already ends with a colon and a blank; more than two further characters must follow,
    // so an empty reason fails.
    EXPECT_GT(out.Element(0).size(), start.size() + 2) << "PROJ's own reason follows: " << out.Element(0);
}

}  // namespace
}  // namespace vel
