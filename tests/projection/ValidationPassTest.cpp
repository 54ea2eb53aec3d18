/*
 * Feeds whole projection files, held as lists of lines, through the parser and the validation pass
 * and checks the verdict together with the exact warning. Most cases are rows in four tables, made
 * either by editing a worked example or by assembling a short file from an input and an output
 * section; one parameterised test runs them all. The separate tests at the end cover what a single
 * row cannot show: state left over between runs, a fault thrown instead of a warning, and a
 * different decimal separator.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "common/NumberService.h"
#include "common/ToolError.h"
#include "projection/KeywordTables.h"
#include "projection/ProjectionFileReader.h"
#include "projection/ValidationPass.h"
#include "projection/ValidationState.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/ProjectionTestText.h"
#include "tests/support/RecordingMessageBoxService.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using Lines = std::vector<std::string>;

// Line numbers count from 1, as in a text file. The list is taken by value, so the shared example
// stays as it is, and a number outside the list throws through at().
Lines Replace(Lines lines, std::size_t lineNumber, const std::string& text) {
    lines.at(lineNumber - 1) = text;
    return lines;
}

Lines Remove(Lines lines, std::initializer_list<std::size_t> lineNumbers) {
    Lines kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (std::find(lineNumbers.begin(), lineNumbers.end(), i + 1) == lineNumbers.end()) kept.push_back(lines[i]);
    }
    return kept;
}

// INPUT, the input lines, OUTPUT, the output lines, END.
Lines Prj(const Lines& input, const Lines& output) {
    Lines lines{"INPUT"};
    lines.insert(lines.end(), input.begin(), input.end());
    lines.push_back("OUTPUT");
    lines.insert(lines.end(), output.begin(), output.end());
    lines.push_back("END");
    return lines;
}

// Names no datum, and neither does Output unless a case adds one. A file without a datum in both
// sections is accepted, so these files reach the rule under test. Geographic takes no parameter
// lines, hence nothing follows PARAMETERS.
const Lines kGeographic = {"PROJECTION GEOGRAPHIC", "UNITS DD", "PARAMETERS"};

// Subcommands such as ZONE must come before PARAMETERS, since the lines after it count as
// parameter values. Output("UTM", {"ZONE 10"}, {}) gives PROJECTION UTM, UNITS METERS, ZONE 10,
// PARAMETERS; Prj adds the END.
Lines Output(const std::string& projection, Lines subcommands, const Lines& parameters) {
    Lines lines{"PROJECTION " + projection, "UNITS METERS"};
    lines.insert(lines.end(), subcommands.begin(), subcommands.end());
    lines.push_back("PARAMETERS");
    lines.insert(lines.end(), parameters.begin(), parameters.end());
    return lines;
}

// n must not be negative, as the cast would turn it into a huge count.
Lines Repeat(const std::string& line, int n) { return Lines(static_cast<std::size_t>(n), line); }

// One file and its expected outcome. The name goes into the test's name, so within one table it
// must be unique and made of letters, digits and underscores.
struct PassCase {
    const char* name;
    Lines lines;
    std::string expected;  // the one warning; empty when the file is accepted
};
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class ValidationPassTest : public ::testing::TestWithParam<PassCase> {
protected:
    // The pass is new on each call, but state_ and boxes_ stay, so a second call in the same test
    // sees the state the first one left and adds its warnings to the same record.
    bool Run(const Lines& lines) {
        ValidationPass pass(tables_, state_, boxes_, numbers_, ValidationPass::Mode::File);
        return pass.Run(ParseProjectionItems(JoinLines(lines)));
    }

    // Loaded once and shared by all the cases; being const, it cannot carry anything from one to
    // another.
    static inline const KeywordTables tables_ = KeywordTables::LoadFromResources();
    ValidationState state_;
    RecordingMessageBoxService boxes_;
    NumberService numbers_{NumberLocale::WithSeparator('.')};
};

TEST_P(ValidationPassTest, AcceptsOrRefusesWithTheOneMessage) {
    const PassCase& c = GetParam();
    const bool accepted = Run(c.lines);
    if (c.expected.empty()) {
        EXPECT_TRUE(accepted);
        // The streamed text is evaluated only when the expectation fails, so Last() is not asked
        // for a box when there is none.
        EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.Last().text;
    } else {
        EXPECT_FALSE(accepted);
        // Stops the test before Last() is read without a box, and also catches a file that draws a
        // second warning after the first.
        ASSERT_EQ(boxes_.Shown().size(), 1u);
        EXPECT_EQ(boxes_.Last().text, c.expected);
        EXPECT_EQ(boxes_.Last().title, ResText(20002));
        EXPECT_EQ(boxes_.Last().icon, MessageIcon::Warning);
        EXPECT_EQ(boxes_.Last().buttons, MessageButtons::Ok);
        EXPECT_TRUE(boxes_.Last().foreground);
    }
}

// The cases address this example by line number: 1 is INPUT, 2 to 4 the input projection, units
// and datum, 5 PARAMETERS, 6 OUTPUT, 7 to 9 the output projection, units and datum, 10 PARAMETERS,
// 11 to 16 the six Albers values and 17 END. A change to the example shifts the meaning of every
// Replace and Remove below. It must also stay above the tables, because globals in one file are
// initialised from top to bottom.
const Lines kExample = ExampleLines();
// Expected when the items run out before the file is complete, whether END, the output PARAMETERS
// or the OUTPUT line is absent. It takes at least nine items to get here: a file cut after the
// output projection gets 20015 with eight items and this text with nine. The XSHIFT, YSHIFT and
// DENSIFY lines in the cut files bring them up to that count.
const std::string kIncomplete = Texts({20020, 20019});

// clang-format off
const PassCase kLayoutCases[] = {
    {"WorkedExample", kExample, ""},
    {"InputDatumRemoved", Remove(kExample, {4}), Texts({20041})},
    {"BothDatumsRemoved", Remove(kExample, {4, 9}), ""},
    {"EightItems", {"INPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "PARAMETERS", "OUTPUT", "PROJECTION GEOGRAPHIC",
                    "UNITS DD", "PARAMETERS"}, Texts({20015})},
    {"BlankLineAfterInput", [] { Lines l = kExample; l.insert(l.begin() + 1, ""); return l; }(), Texts({125})},
    {"BlankLineOnTop", [] { Lines l = kExample; l.insert(l.begin(), ""); return l; }(), Texts({125})},
    {"CommentsOnTopAreSkipped", [] { Lines l = kExample; l.insert(l.begin(), "/* made by hand"); return l; }(), ""},
    {"NoInputWord", Replace(kExample, 1, "START"), Texts({125})},
    {"MisspelledProjection", Replace(kExample, 7, "PROJECTION ALBRES"), ValueMessage("ALBRES", 20016, 20017)},
    {"ProjectionInAnyCase", Replace(kExample, 7, "projection albers"), ""},
    {"InputProjectionUnknown", Replace(kExample, 2, "PROJECTION Globe"), ValueMessage("GLOBE", 20016, 20017)},
    {"OutputBeforeInputParameters", Remove(kExample, {5}), "The input parameters keyword is missing. Please correct the file."},
    {"NoOutputParametersNorUnits", Remove(kExample, {8, 10}), Texts({20024, 20019})},
    {"NoOutputParameters", Remove(kExample, {10}), kIncomplete},
    {"NoEnd", Remove(kExample, {17}), kIncomplete},
    {"NothingAfterInputParameters", {"INPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM NAD27", "ZUNITS 1",
                                     "SPHEROID GRS80", "XSHIFT 0", "YSHIFT 0", "PARAMETERS"}, kIncomplete},
    {"NoOutputLine", {"INPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "PARAMETERS", "1", "2", "3", "4", "5"}, kIncomplete},
    {"NothingAfterOutput", {"INPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM NAD27", "XSHIFT 0", "YSHIFT 0",
                            "DENSIFY 1", "PARAMETERS", "OUTPUT"}, kIncomplete},
    {"OutputWithoutProjection", Replace(kExample, 7, "UNITS FEET"), Texts({126})},
    {"NothingAfterOutputProjection", {"INPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "XSHIFT 0", "YSHIFT 0", "PARAMETERS",
                                      "OUTPUT", "PROJECTION GEOGRAPHIC"}, Texts({20015})},
    {"NothingAfterOutputProjectionInNineItems", {"INPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "XSHIFT 0", "YSHIFT 0",
                                                 "DENSIFY 1", "PARAMETERS", "OUTPUT", "PROJECTION GEOGRAPHIC"}, kIncomplete},
    {"OutputHeadWithoutProjection", {"INPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "PARAMETERS", "OUTPUT", "UNITS DD",
                                     "PROJECTION GEOGRAPHIC", "PARAMETERS", "END"}, Texts({126})},
    {"NoInputUnits", Remove(kExample, {3}), Texts({20018, 20019})},
    {"ZunitsIsNotUnits", Replace(kExample, 3, "ZUNITS FEET"), Texts({20018, 20019})},
    {"UnitsPerMeterRefused", Replace(kExample, 8, "UNITS 3.28"), ValueMessage("3.28", 20030, 20031)},
    {"ItemsAfterEndIgnored", [] { Lines l = kExample; l.push_back("PROJECTION NOWHERE"); l.push_back("/* last"); return l; }(), ""},
    {"ParameterCommentWithCommaSplitsTheLine", Replace(kExample, 15, "0.0 /* false easting, meters"), CountMessage("Albers")},
    {"BlankParameterLineCounts", [] { Lines l = kExample; l.insert(l.begin() + 12, ""); return l; }(), CountMessage("Albers")},
    {"ParametersWithAxesIsNoKeywordLine", [] { Lines l = kExample; l.insert(l.begin() + 7, "PARAMETERS 6378206.4 6356583.8"); return l; }(), ""},
};

const PassCase kKeywordCases[] = {
    {"DatumAnyCase", Replace(kExample, 4, "DATUM nad27"), ""},
    {"DatumWithComment", Replace(kExample, 9, "DATUM NAD27 /* North American"), ValueMessage("NAD27 /* NORTH AMERICAN", 20026, 20027)},
    {"DatumNoneAlonePasses", Replace(Replace(kExample, 4, "DATUM NONE"), 9, "DATUM USER_DEFINED"), ""},
    {"DatumNoneWithArguments", Replace(kExample, 4, "DATUM USER_DEFINED 1 2 3"), ValueMessage("USER_DEFINED 1 2 3", 20026, 20027)},
    {"DatumTwoWordCode", Replace(Replace(kExample, 4, "DATUM NAD27 CNT"), 9, "DATUM NAD83 CNT"), ""},
    {"SpheroidWgs1984Refused", [] { Lines l = kExample; l.insert(l.begin() + 3, "SPHEROID WGS1984"); return l; }(), ValueMessage("WGS1984", 20028, 20029)},
    {"SpheroidWgs84Accepted", [] { Lines l = kExample; l.insert(l.begin() + 3, "SPHEROID WGS84"); return l; }(), ""},
    {"QuadrantAccepted", [] { Lines l = kExample; l.insert(l.begin() + 3, "QUADRANT sw"); return l; }(), ""},
    {"QuadrantRefused", [] { Lines l = kExample; l.insert(l.begin() + 3, "QUADRANT WEST"); return l; }(), ValueMessage("WEST", 20032, 20033)},
    // A line holding several keywords is checked for each, the datum first.
    {"DatumCheckedBeforeUnits", Replace(kExample, 3, "UNITS DD DATUM XX"), ValueMessage("XX", 20026, 20027)},
    {"UnitsValueRunsToTheEnd", Replace(kExample, 3, "UNITS DD /* degrees"), ValueMessage("DD /* DEGREES", 20030, 20031)},
};

// The rows sit on both sides of each limit. UTM takes zones 1 to 60, and 60.5 passes because a
// half rounds to the even 60; rounding up would give 61 and a refusal. Without a zone, UTM needs
// two parameter lines that give a point; with one, it takes none. State plane takes ZONE from 3101
// to 6401, while FIPSZONE starts at 101. A value that is no number draws a different text for the
// input than for the output section.
const PassCase kZoneCases[] = {
    {"UtmZone1", Prj(kGeographic, Output("UTM", {"ZONE 1"}, {})), ""},
    {"UtmZone60", Prj(kGeographic, Output("UTM", {"ZONE 60"}, {})), ""},
    {"UtmZone0", Prj(kGeographic, Output("UTM", {"ZONE 0"}, {})), Texts({20034})},
    {"UtmZone61", Prj(kGeographic, Output("UTM", {"ZONE 61"}, {})), Texts({20034})},
    {"UtmZoneHalfRoundsToEven", Prj(kGeographic, Output("UTM", {"ZONE 60.5"}, {})), ""},
    {"OutputUtmZoneTen", Prj(kGeographic, Output("UTM", {"ZONE ten"}, {})), Texts({20040})},
    {"InputUtmZoneTen", Prj({"PROJECTION UTM", "UNITS METERS", "ZONE ten", "PARAMETERS"}, Output("GEOGRAPHIC", {}, {})), Texts({20038})},
    {"UtmPointInsteadOfZone", Prj(kGeographic, Output("UTM", {}, {"-120 30 00", "45 00 00"})), ""},
    {"UtmWithoutZoneOrPoint", Prj(kGeographic, Output("UTM", {}, {})), Texts({20043})},
    {"UtmWithoutZoneOneLine", Prj(kGeographic, Output("UTM", {}, {"-120 30 00"})), Texts({20043})},
    {"UtmZoneAndPoint", Prj(kGeographic, Output("UTM", {"ZONE 10"}, {"-120 30 00", "45 00 00"})), CountMessage("UTM")},
    {"UtmPointLatitudeOutOfRange", Prj(kGeographic, Output("UTM", {}, {"10 00 00", "95 00 00"})), LineMessage("95 00 00", 20057)},
    // Each section is judged by its own zone lines.
    {"ZoneOfTheOtherSectionDoesNotCount", Prj({"PROJECTION UTM", "UNITS METERS", "ZONE 10", "PARAMETERS"}, Output("UTM", {}, {})), Texts({20043})},
    {"StateplaneFipszone3301", Prj(kGeographic, Output("STATEPLANE", {"FIPSZONE 3301"}, {})), ""},
    {"StateplaneZone3301", Prj(kGeographic, Output("STATEPLANE", {"ZONE 3301"}, {})), ""},
    {"StateplaneFipszone100", Prj(kGeographic, Output("STATEPLANE", {"FIPSZONE 100"}, {})), Texts({20035, 20036})},
    {"StateplaneFipszone6100", Prj(kGeographic, Output("STATEPLANE", {"FIPSZONE 6100"}, {})), Texts({20035, 20036})},
    {"StateplaneFipszone101", Prj(kGeographic, Output("STATEPLANE", {"FIPSZONE 0101"}, {})), ""},
    {"StateplaneZone3101", Prj(kGeographic, Output("STATEPLANE", {"ZONE 3101"}, {})), ""},
    {"StateplaneZone6401MichiganSouth", Prj(kGeographic, Output("STATEPLANE", {"ZONE 6401"}, {})), ""},
    {"StateplaneZone6402", Prj(kGeographic, Output("STATEPLANE", {"ZONE 6402"}, {})), Texts({20035, 20036})},
    {"StateplaneZone3100", Prj(kGeographic, Output("STATEPLANE", {"ZONE 3100"}, {})), Texts({20035, 20036})},
    {"StateplaneFipsCodeOnAZoneLine", Prj(kGeographic, Output("STATEPLANE", {"ZONE 0101"}, {})), Texts({20035, 20036})},
    {"StateplaneWithoutZone", Prj(kGeographic, Output("STATEPLANE", {}, {})), Texts({20042})},
    {"FipszoneNotNumericOutput", Prj(kGeographic, Output("STATEPLANE", {"FIPSZONE 33O1"}, {})), Texts({20039})},
    {"FipszoneNotNumericInput", Prj({"PROJECTION STATEPLANE", "UNITS FEET", "FIPSZONE x", "PARAMETERS"}, Output("GEOGRAPHIC", {}, {})), Texts({20037})},
    {"FipszoneIsAlwaysStateplaneRule", Prj(kGeographic, Output("UTM", {"FIPSZONE 10"}, {})), Texts({20035, 20036})},
    {"ZoneInTransverseUsesStateplaneRule", Prj(kGeographic, Output("TRANSVERSE", {"ZONE 10"}, {"1", "0", "0", "0", "0"})), Texts({20035, 20036})},
};

// The allowed counts form a set, not a range: Cylindrical takes 3, 5 or 6 lines but not 4, and
// Oblique_Mercator 7 or 9 but not 8. The count is judged before the values, so a single "x" under
// Albers draws the count message and not one about "x". The last row has the right count and fails
// on its value, a meridian of -196 degrees.
const PassCase kCountCases[] = {
    {"Cylindrical3", Prj(kGeographic, Output("CYLINDRICAL", {}, Repeat("0", 3))), ""},
    {"Cylindrical5", Prj(kGeographic, Output("CYLINDRICAL", {}, Repeat("0", 5))), ""},
    {"Cylindrical6", Prj(kGeographic, Output("CYLINDRICAL", {}, Repeat("0", 6))), ""},
    {"Cylindrical4", Prj(kGeographic, Output("CYLINDRICAL", {}, Repeat("0", 4))), CountMessage("Cylindrical")},
    {"ObliqueMercator7", Prj(kGeographic, Output("OBLIQUE_MERCATOR", {}, Repeat("0", 7))), ""},
    {"ObliqueMercator9", Prj(kGeographic, Output("OBLIQUE_MERCATOR", {}, Repeat("0", 9))), ""},
    {"ObliqueMercator8", Prj(kGeographic, Output("OBLIQUE_MERCATOR", {}, Repeat("0", 8))), CountMessage("Oblique_Mercator")},
    {"GeographicWithALine", Prj({"PROJECTION GEOGRAPHIC", "UNITS DD", "PARAMETERS", "1"}, Output("GEOGRAPHIC", {}, {})), CountMessage("Geographic")},
    {"CountBeforeRule", Prj(kGeographic, Output("ALBERS", {}, {"x"})), CountMessage("Albers")},
    {"RuleOfTheOutputSection", Replace(kExample, 13, "-196 00 00 /* central meridian"), LineMessage("-196 00 00 /* central meridian", 20058)},
};
// clang-format on

std::string CaseName(const ::testing::TestParamInfo<PassCase>& info) { return info.param.name; }

// The prefix keeps the tables apart in the test names, as in Layout/ValidationPassTest, so a case
// name may recur in another table.
INSTANTIATE_TEST_SUITE_P(Layout, ValidationPassTest, ::testing::ValuesIn(kLayoutCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Keywords, ValidationPassTest, ::testing::ValuesIn(kKeywordCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Zones, ValidationPassTest, ::testing::ValuesIn(kZoneCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Counts, ValidationPassTest, ::testing::ValuesIn(kCountCases), CaseName);

TEST_F(ValidationPassTest, StateIsWrittenByEachRunAndTheDatumCountStartsAfresh) {
    // Asserted, because the expectations after the next runs rely on the names this run stores.
    ASSERT_TRUE(Run(kExample));
    EXPECT_EQ(state_.InputProjection, "Geographic");
    EXPECT_EQ(state_.OutputProjection, "Albers");
    EXPECT_EQ(state_.DatumCount, 2);
    // A later run that stops early keeps the names of the last run that got that far.
    EXPECT_FALSE(Run(Replace(kExample, 7, "PROJECTION ALBRES")));
    EXPECT_EQ(state_.InputProjection, "Geographic");
    EXPECT_EQ(state_.OutputProjection, "Albers");
    EXPECT_EQ(state_.DatumCount, 1);
    EXPECT_FALSE(Run(Remove(kExample, {4})));
    // Zero shows the reset, since the previous run left 1. The DATUM still present in the output
    // section is not counted before the refusal.
    EXPECT_EQ(state_.DatumCount, 0);
    // Nothing of an earlier run counts: a UTM zone from before does not carry over.
    state_.UtmZoneValid = true;
    // Drops the warnings of the two refused runs above, so the text read below can only come from
    // the next run.
    boxes_.Clear();
    EXPECT_FALSE(Run(Prj(kGeographic, Output("UTM", {}, {}))));
    // The flag set by hand did not help: the section has neither a zone nor a point, and is
    // refused for that.
    EXPECT_EQ(boxes_.Last().text, Texts({20043}));
}

TEST_F(ValidationPassTest, AZoneTooLargeForAnIntegerIsAFaultNotAWarning) {
    // 1e12 reads as a number, so it does not draw the warning for a zone that is not numeric; it
    // fails only when it has to fit an integer. The exception leaves the pass, and it is up to the
    // caller to report it.
    EXPECT_THROW(Run(Prj(kGeographic, Output("UTM", {"ZONE 1e12"}, {}))), ToolError);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ValidationPassTest, ZoneValuesReadTheSameInADecimalCommaLocale) {
    // A comma never reaches a value: it splits the line. A point still reads as one.
    numbers_ = NumberService(NumberLocale::WithSeparator(','));
    // The point still marks the decimals, giving 60.5 and then zone 60. Taken as a grouping sign
    // it would give 605, which is out of range.
    EXPECT_TRUE(Run(Prj(kGeographic, Output("UTM", {"ZONE 60.5"}, {}))));
    // A blank inside the value makes it no number. If it were dropped, the line would read as zone
    // 10 and be accepted.
    EXPECT_FALSE(Run(Prj(kGeographic, Output("UTM", {"ZONE 1 0"}, {}))));
    EXPECT_EQ(boxes_.Last().text, Texts({20040}));
}

}  // namespace
}  // namespace quarnet
