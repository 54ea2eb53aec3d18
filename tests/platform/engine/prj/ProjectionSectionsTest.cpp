/*
 * Checks the parser that splits a projection file into its INPUT and OUTPUT sections, each holding
 * subcommands, the PARAMETERS line and the parameter lines after it. Two tables drive most of it:
 * layouts that must be accepted with given contents, and broken ones that must be refused with a
 * message naming the file and the missing part. The last tests go through ReadProjectionFile with
 * files on disk, for a missing file and for the size limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/ProjectionFileLimit.h"
#include "platform/engine/prj/ProjectionSections.h"
#include "tests/support/TempDir.h"

namespace vel::prj {
namespace {

using quarnet::testing::TempDir;
using Lines = std::vector<std::string>;

// The worked example of a projection file: geographic NAD27 to Albers.
const char* const kExample =
    "INPUT\n"
    "PROJECTION GEOGRAPHIC\n"
    "UNITS DD\n"
    "DATUM NAD27\n"
    "PARAMETERS\n"
    "OUTPUT\n"
    "PROJECTION ALBERS\n"
    "UNITS METERS\n"
    "DATUM NAD27\n"
    "PARAMETERS\n"
    "29 30 00 /* 1st standard parallel\n"
    "45 30 00 /* 2nd standard parallel\n"
    "-96 00 00 /* central meridian\n"
    "23 00 00 /* latitude of projection's origin\n"
    "0.0 /* false easting (meters)\n"
    "0.0 /* false northing (meters)\n"
    "END\n";

TEST(ProjectionSections, SplitsTheWorkedExampleIntoItsTwoSections) {
    const ProjectionFile file = ParseProjectionFile(kExample, "example.prj");
    EXPECT_EQ(file.input.subcommands, (Lines{"PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM NAD27"}));
    // Kept as text apart from the subcommands, because the line can carry semi-axes of its own.
    EXPECT_EQ(file.input.parametersLine, "PARAMETERS");
    EXPECT_TRUE(file.input.parameters.empty());
    EXPECT_EQ(file.output.subcommands, (Lines{"PROJECTION ALBERS", "UNITS METERS", "DATUM NAD27"}));
    // Fatal on purpose: with fewer lines, the indexes 0 and 5 below would read past the end.
    ASSERT_EQ(file.output.parameters.size(), 6u);
    EXPECT_EQ(file.output.parameters[0], "29 30 00 /* 1st standard parallel") << "comments stay on parameter lines";
    EXPECT_EQ(file.output.parameters[5], "0.0 /* false northing (meters)");
}

// A file text and what the parser must make of it. Lines are compared as written, so a case in
// lower case expects lower case back even though the keywords are recognised in either.
struct LayoutCase {
    const char* name;
    std::string text;
    Lines inputSubcommands;
    Lines outputParameters;
    // The default lets a case leave this out when its OUTPUT section has the bare line in
    // capitals; otherwise the case must give it.
    std::string outputParametersLine = "PARAMETERS";
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class SectionLayout : public ::testing::TestWithParam<LayoutCase> {};

// Compares the subcommands of INPUT and the parameters of OUTPUT, so a new case has to put what it
// tries into one of those places.
TEST_P(SectionLayout, GivesTheSectionsOfTheItems) {
    const LayoutCase& c = GetParam();
    const ProjectionFile file = ParseProjectionFile(c.text, "case.prj");
    EXPECT_EQ(file.input.subcommands, c.inputSubcommands);
    EXPECT_EQ(file.output.parameters, c.outputParameters);
    EXPECT_EQ(file.output.parametersLine, c.outputParametersLine);
}

INSTANTIATE_TEST_SUITE_P(
    Items, SectionLayout,
    ::testing::Values(
        LayoutCase{"LeadingCommentsAndCommentLinesVanish",
                   "/* a projection file\n/* of two lines\ninput\n/* the input\nprojection utm\nzone 10\n"
                   "parameters\noutput\nprojection geographic\nparameters\n/* a comment\n1\nend\n",
                   {"projection utm", "zone 10"}, {"1"}, "parameters"},
        LayoutCase{"CommentsIndentedByBlanksAreCommentsToo",
                   "INPUT\nPROJECTION UTM\n   /* indented\nPARAMETERS\nOUTPUT\nPROJECTION UTM\nPARAMETERS\n  /* x\nEND\n",
                   {"PROJECTION UTM"}, {}},
        LayoutCase{"CommasSplitLinesIntoItems",
                   "INPUT\nPROJECTION UTM,ZONE 10,UNITS METERS\nPARAMETERS\nOUTPUT\nPROJECTION ALBERS\nPARAMETERS\n"
                   "0.0 /* false easting, meters\nEND\n",
                   {"PROJECTION UTM", "ZONE 10", "UNITS METERS"}, {"0.0 /* false easting", "meters"}},
        LayoutCase{"BlankParameterLinesKeepTheirPlace",
                   "INPUT\nPROJECTION UTM\nPARAMETERS\nOUTPUT\nPROJECTION X\nPARAMETERS\n1\n\n2\nEND\n",
                   {"PROJECTION UTM"}, {"1", "", "2"}},
        LayoutCase{"CrLfAndLoneCrEndLinesAndKeywordsTakeAnyCase",
                   "Input\r\nProjection UTM\r\nZone 55\rParameters    \r\nOutput\r\nProjection UTM\r\nParameters\r\n"
                   "  -96  0  0.0 /* central meridian\r\nEnd\r\n",
                   {"Projection UTM", "Zone 55"}, {"-96  0  0.0 /* central meridian"}, "Parameters"},
        LayoutCase{"SemiAxesOnTheParametersLine",
                   "INPUT\nPROJECTION GEOGRAPHIC\nPARAMETERS\nOUTPUT\nPROJECTION GEOGRAPHIC\nPARAMETERS 6378206.4 6356583.8\n"
                   "END\n",
                   {"PROJECTION GEOGRAPHIC"}, {}, "PARAMETERS 6378206.4 6356583.8"},
        LayoutCase{"SemiAxesBeforeTheParametersLineAreASubcommand",
                   "INPUT\nPROJECTION GEOGRAPHIC\nPARAMETERS 6370997\nPARAMETERS\nOUTPUT\nPROJECTION UTM\nPARAMETERS\nEND\n",
                   {"PROJECTION GEOGRAPHIC", "PARAMETERS 6370997"}, {}},
        LayoutCase{"ItemsAfterEndAreIgnored",
                   "INPUT\nPROJECTION UTM\nPARAMETERS\nOUTPUT\nPROJECTION UTM\nPARAMETERS\nEND\nOUTPUT\ngarbage,\n",
                   {"PROJECTION UTM"}, {}},
        LayoutCase{"BlankLinesBeforeInputAreSkipped",
                   "\n\nINPUT\nPROJECTION UTM\n\nPARAMETERS\nOUTPUT\nPROJECTION UTM\nPARAMETERS\nEND",
                   {"PROJECTION UTM"}, {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& c) { return c.param.name; });

struct BrokenCase {
    const char* name;
    std::string text;
    // A part of the expected message; the file name is checked separately for all cases.
    const char* message;
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenLayout : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLayout, IsRefusedNamingTheFileAndWhatIsMissing) {
    try {
        ParseProjectionFile(GetParam().text, "/p/broken.prj");
        // Reached when the broken text is accepted. FAIL records the failure and returns, so it
        // does not end up in the catch below.
        FAIL() << "accepted";
    } catch (const EngineError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("/p/broken.prj"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    }
}

// The search for a section's PARAMETERS line stops at the next section: NoInputParameters is
// refused although its OUTPUT section has such a line. In NoOutput the second PROJECTION and
// PARAMETERS lines follow the first PARAMETERS, and the complaint is about OUTPUT. Two numbers
// after PARAMETERS are accepted in the layouts above, but with three the line is no PARAMETERS
// line.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLayout,
    ::testing::Values(
        BrokenCase{"Empty", "", "does not begin with an INPUT line"},
        BrokenCase{"NoInput", "PROJECTION UTM\nPARAMETERS\nOUTPUT\nPROJECTION UTM\nPARAMETERS\nEND\n",
                   "does not begin with an INPUT line"},
        BrokenCase{"NoInputProjection", "INPUT\nUNITS DD\nPROJECTION UTM\nPARAMETERS\nOUTPUT\nPROJECTION UTM\nPARAMETERS\nEND\n",
                   "the INPUT section does not begin with a PROJECTION line"},
        BrokenCase{"NoInputParameters", "INPUT\nPROJECTION UTM\nZONE 10\nOUTPUT\nPROJECTION UTM\nPARAMETERS\nEND\n",
                   "the INPUT section has no PARAMETERS line"},
        BrokenCase{"NoOutput", "INPUT\nPROJECTION UTM\nPARAMETERS\nPROJECTION UTM\nPARAMETERS\nEND\n",
                   "there is no OUTPUT line"},
        BrokenCase{"NoOutputProjection", "INPUT\nPROJECTION UTM\nPARAMETERS\nOUTPUT\nUNITS DD\nPARAMETERS\nEND\n",
                   "the OUTPUT section does not begin with a PROJECTION line"},
        BrokenCase{"NoOutputParameters", "INPUT\nPROJECTION UTM\nPARAMETERS\nOUTPUT\nPROJECTION UTM\nEND\n",
                   "the OUTPUT section has no PARAMETERS line"},
        BrokenCase{"NoEnd", "INPUT\nPROJECTION UTM\nPARAMETERS\nOUTPUT\nPROJECTION UTM\nPARAMETERS\n",
                   "there is no END line"},
        BrokenCase{"ParametersWithThreeNumbersIsNoParametersLine",
                   "INPUT\nPROJECTION UTM\nPARAMETERS 1 2 3\nOUTPUT\nPROJECTION UTM\nPARAMETERS\nEND\n",
                   "the INPUT section has no PARAMETERS line"}),
    [](const ::testing::TestParamInfo<BrokenCase>& c) { return c.param.name; });

TEST(ProjectionSections, ReadsAFileAndNamesOneThatCannotBeRead) {
    TempDir dir;
    std::ofstream(dir / "a.prj") << kExample;
    EXPECT_EQ(ReadProjectionFile(dir / "a.prj").output.parameters.size(), 6u);
    try {
        ReadProjectionFile(dir / "missing.prj");
        FAIL() << "a missing file was read";
    } catch (const EngineError& e) {
        // The message must give the full path, so that a user can tell which file was meant.
        EXPECT_NE(std::string(e.what()).find((dir / "missing.prj").string()), std::string::npos) << e.what();
    }
}

// Real projection files are a few KB: the reader refuses a larger file than
// the limit without reading it, and reads one of the limit's size.
TEST(ProjectionSections, AFileLargerThanTheLimitIsRefusedUnread) {
    TempDir dir;
    const std::string example = kExample;
    const struct {
        const char* name;
        std::uintmax_t bytes;  // the example, padded with line ends or, beyond its text, sparse zeros
        const char* says;      // empty when the file is read
    } cases[] = {
        {"AtTheLimit", kLargestProjectionFileBytes, ""},
        {"OneByteOver", kLargestProjectionFileBytes + 1, "is too large: it holds 1048577 bytes, and a projection "
                                                         "file holds at most 1048576 bytes."},
        {"EightyMebibytes", std::uintmax_t{80} << 20, "is too large: it holds 83886080 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / (std::string(c.name) + ".prj");
        // Pads the example to the wanted size, but to no more than 2 MiB, so that the largest case
        // is not built in memory. The line ends come after END and are ignored by the parser.
        std::ofstream(path, std::ios::binary) << example + std::string(std::min<std::uintmax_t>(c.bytes, 2 << 20) -
                                                                            example.size(), '\n');
        // Changes nothing for the two cases near 1 MiB, which already have their size, and extends
        // the 2 MiB file to 80 MiB, or 83886080 bytes.
        std::filesystem::resize_file(path, c.bytes);
        try {
            EXPECT_EQ(ReadProjectionFile(path).output.parameters.size(), 6u);
            // Fails when a file was read that should have been refused, since its expected message
            // is not empty.
            EXPECT_STREQ(c.says, "") << "read";
        } catch (const EngineError& e) {
            // A reverse search limited to position 0 succeeds only if the message starts with this
            // text.
            EXPECT_EQ(std::string(e.what()).rfind("Projection file " + path.string() + " ", 0), 0u) << e.what();
            // Needed because an empty text is found in every message: without this line, refusing
            // the file at the limit would pass.
            EXPECT_NE(*c.says, '\0') << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace vel::prj
