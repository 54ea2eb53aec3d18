/*
 * Hands a projection name and its parameter lines to ParameterRules and compares the verdict and
 * the message box text with a table row. The fixture holds the box recorder and the number
 * service, and Validate builds a new rules object around both for every call. A row with an empty
 * expectation must pass in silence, while any other row must be refused with one box whose text
 * matches exactly. Two further tests stand outside the table: one for input that raises ToolError
 * instead of a warning, and one for a decimal comma.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "common/NumberService.h"
#include "common/ToolError.h"
#include "projection/ParameterRules.h"
#include "tests/support/ProjectionTestText.h"
#include "tests/support/RecordingMessageBoxService.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using Lines = std::vector<std::string>;

// Six lines that satisfy the Albers rule, four angles and two offsets. The rows below spoil one or
// two of them, so a refusal can be traced to the replaced line. The trailing comments are part of
// the data: the rule has to read the value in front of them.
const Lines kAlbers = {"29 30 00 /* 1st standard parallel", "45 30 00 /* 2nd standard parallel",
                       "-96 00 00 /* central meridian",     "23 00 00 /* latitude of projection's origin",
                       "0.0 /* false easting (meters)",     "0.0 /* false northing (meters)"};

// Takes the lines by value, so the shared constant stays as it was. The line number counts from 1,
// and at() throws for 0 or for a number past the end. The table calls this during static
// initialization, so a wrong number there ends the program before a test runs.
Lines Replace(Lines lines, std::size_t lineNumber, const std::string& text) {
    lines.at(lineNumber - 1) = text;
    return lines;
}

// One row of the table. The name becomes part of the test name, so it has to be unique and made of
// letters and digits.
struct RuleCase {
    const char* name;
    const char* projection;
    Lines lines;
    std::string expected;  // empty: the lines pass
};
// GoogleTest finds this overload by argument lookup and prints the row's name in place of a dump
// of its bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds a new fixture for each test, so the box list starts empty for every row.
class ParameterRulesTest : public ::testing::TestWithParam<RuleCase> {
protected:
    // The rules object lives for this one call. It gets whatever numbers_ holds at that moment, so
    // a test can change the separator first, while boxes from several calls in one test add up in
    // boxes_.
    bool Validate(const std::string& projection, const Lines& lines) {
        return ParameterRules(boxes_, numbers_).ValidateProjectionParameters(projection, lines);
    }
    RecordingMessageBoxService boxes_;
    // The separator is set here so that rows such as "29.5" do not depend on the locale of the
    // machine.
    NumberService numbers_{NumberLocale::WithSeparator('.')};
};

// The rows also pin the order of the checks. "91 xx 00" gets the range text 20057 and not 20044,
// so the degrees are judged before the minutes are read. "90 30 00" passes as a latitude although
// it comes to 90.5, because the limit applies to the degrees word.
TEST_P(ParameterRulesTest, PassesOrQuotesTheLine) {
    const RuleCase& c = GetParam();
    const bool passed = Validate(c.projection, c.lines);
    if (c.expected.empty()) {
        EXPECT_TRUE(passed);
        // The streamed text is evaluated only when the expectation fails, so Last() is not called
        // on an empty list in a passing run.
        EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.Last().text;
    } else {
        EXPECT_FALSE(passed);
        // Stops the test here if the count is wrong, since the next line needs a box to read. A
        // count of one also shows that checking ends at the first bad line.
        ASSERT_EQ(boxes_.Shown().size(), 1u);
        EXPECT_EQ(boxes_.Last().text, c.expected);
    }
}

// A line with four words gets two texts joined by a line break. This must stand above the table:
// namespace constants of one source file are initialized from top to bottom, and the table copies
// the string.
const std::string kTooManyWords = LineMessage("29 30 00 00", 20044) + "\r\n" + Texts({20060});

// clang-format off
const RuleCase kCases[] = {
    {"AlbersExample", "Albers", kAlbers, ""},
    {"LambertSameRule", "Lambert", kAlbers, ""},
    {"NameTrimmedAndAnyCase", "  albers ", kAlbers, ""},
    {"CentralMeridianOutOfRange", "Albers", Replace(kAlbers, 3, "-196 00 00"), LineMessage("-196 00 00", 20058)},
    {"TooManyWords", "Albers", Replace(kAlbers, 1, "29 30 00 00"), kTooManyWords},
    {"MinutesNotNumeric", "Albers", Replace(kAlbers, 1, "29 xx 00"), LineMessage("29 xx 00", 20044)},
    {"DegreesNotNumeric", "Albers", Replace(kAlbers, 1, "N29 30 00"), LineMessage("N29 30 00", 20044)},
    {"RangeBeforeMinutes", "Albers", Replace(kAlbers, 1, "91 xx 00"), LineMessage("91 xx 00", 20057)},
    {"BlanksCollapsed", "Albers", Replace(kAlbers, 1, "29  30   00"), ""},
    {"LatitudeDegreesAtTheLimit", "Albers", Replace(kAlbers, 4, "90 30 00"), ""},
    {"LatitudeOutOfRange", "Albers", Replace(kAlbers, 4, "91"), LineMessage("91", 20057)},
    {"NegativeLimit", "Albers", Replace(kAlbers, 4, "-90"), ""},
    {"OneOrTwoWords", "Albers", Replace(Replace(kAlbers, 1, "29.5"), 2, "45 30"), ""},
    {"AngleLineOnlyAComment", "Albers", Replace(kAlbers, 2, "/* second parallel"), ""},
    {"EmptyAngleLine", "Albers", Replace(kAlbers, 2, ""), ""},
    {"EastingOnlyAComment", "Albers", Replace(kAlbers, 5, "/* false easting"), LineMessage("/* false easting", 20047)},
    {"EmptyEasting", "Albers", Replace(kAlbers, 6, ""), LineMessage("", 20047)},
    {"EastingWithTextAfterABlank", "Albers", Replace(kAlbers, 5, "500000 metres east"), ""},
    {"EastingWithCommentGluedOn", "Albers", Replace(kAlbers, 5, "0.0/* easting"), LineMessage("0.0/* easting", 20047)},
    {"AlbersOwnCount", "Albers", Lines(5, "0"), Texts({20021})},
    {"AzimuthalFamily", "Orthographic", {"6370997", "-100 00 00", "40 00 00", "0", "0"}, ""},
    {"GnomonicRadius", "Gnomonic", {"radius", "-100 00 00", "40 00 00", "0", "0"}, LineMessage("radius", 20049)},
    {"LambertAzimuthLatitude", "Lambert Azimuth", {"6370997", "-100 00 00", "100 00 00", "0", "0"}, LineMessage("100 00 00", 20057)},
    {"AzimuthalLongitude", "Azimuthal", {"6370997", "-100 x", "40", "0", "0"}, LineMessage("-100 x", 20050)},
    {"MercatorTrueScale", "Mercator", {"-100 00 00", "lat", "0", "0"}, LineMessage("lat", 20059)},
    {"PolarSameRule", "Polar", {"-100 00 00", "-71 00 00", "0", "0"}, ""},
    {"TransverseNegativeScale", "Transverse", {"-1", "-99 00 00", "0", "0", "0"}, ""},
    {"TransverseScaleAbc", "Transverse", {"abc", "-99 00 00", "0", "0", "0"}, LineMessage("abc", 20054)},
    {"PolyconicCenterLatitude", "Polyconic", {"-96", "x", "0", "0"}, LineMessage("x", 20051)},
    {"RobinsonNorthing", "Robinson", {"0", "0", "N"}, LineMessage("N", 20047)},
    {"UtmPoint", "UTM", {"-120 30 00", "45 00 00"}, ""},
    {"UtmPointLatitude", "UTM", {"10 00 00", "95 00 00"}, LineMessage("95 00 00", 20057)},
    {"UtmPointLongitudeText", "UTM", {"west", "45"}, LineMessage("west", 20055)},
    {"UtmPointLatitudeText", "UTM", {"-120", "north"}, LineMessage("north", 20056)},
    {"UtmOtherCountsPassAtOnce", "UTM", {"x", "y", "z"}, ""},
    {"UtmNoLines", "UTM", {}, ""},
    {"UpsLowerCase", "UPS", {"northpole"}, ""},
    {"UpsSouth", "UPS", {" SOUTHPOLE "}, ""},
    {"UpsNorth", "UPS", {"NORTH"}, "NORTH" + Texts({25124})},
    {"UpsOwnCount", "UPS", {}, Texts({20021})},
    {"StereographicEquatorial", "Stereographic", {"2", "-100 00 00", "90 00 00", "EQUATORIAL", "1.0", "anything"}, ""},
    {"StereographicEquatorialScale", "Stereographic", {"2", "-100 00 00", "90 00 00", "equatorial", "s", "x"}, LineMessage("s", 20054)},
    {"StereographicPolarParallel", "Stereographic", {"2", "-100 00 00", "90 00 00", "NORTHPOLE", "71 00 00", "x"}, ""},
    {"StereographicPolarParallelRange", "Stereographic", {"2", "-100 00 00", "90 00 00", "SOUTHPOLE", "-91", "x"}, LineMessage("-91", 20057)},
    {"StereographicView", "Stereographic", {"2", "-100 00 00", "90 00 00", "POLAR", "1.0", "x"}, LineMessage("POLAR", 20053)},
    {"StereographicFormB", "Stereographic", {"1", "6370997", "-100 00 00", "40 00 00", "0", "0"}, ""},
    {"StereographicFormBRadius", "Stereographic", {"1", "r", "-100 00 00", "40 00 00", "0", "0"}, LineMessage("r", 20049)},
    {"StereographicFormBNorthing", "Stereographic", {"0", "6370997", "-100", "40", "0", "n"}, LineMessage("n", 20047)},
    // Equidistant checks lines 3, 4, 1 and then, in its second form, 2.
    {"EquidistantOneParallelSkipsLine2", "Equidistant", {"1", "anything", "-96 00 00", "40 00 00", "x"}, ""},
    {"EquidistantLine3First", "Equidistant", {"1", "2", "c", "l", "x"}, LineMessage("c", 20045)},
    {"EquidistantLine4BeforeLine1", "Equidistant", {"95", "2", "-96", "l", "x"}, LineMessage("l", 20046)},
    {"EquidistantLine1AsParallel", "Equidistant", {"95", "2", "-96", "40", "x"}, LineMessage("95", 20057)},
    {"EquidistantTwoParallels", "Equidistant", {"2", "45 00 00", "-96", "40"}, ""},
    {"EquidistantSecondParallel", "Equidistant", {"2", "p", "-96", "40"}, LineMessage("p", 20044)},
    {"EquidistantSixLines", "Equidistant", Lines(6, "1"), Texts({20021})},
    {"SimpleConicOneParallel", "Simple_Conic", {"1", "-96", "40", "33", "anything"}, ""},
    {"SimpleConicFourLines", "Simple_Conic", {"1", "-96", "40", "33"}, ""},
    {"SimpleConicSecondParallel", "Simple_Conic", {"2", "-96", "40", "33", "x"}, LineMessage("x", 20044)},
    {"SimpleConicMeridian", "Simple_Conic", {"2", "-196", "40", "33", "45"}, LineMessage("-196", 20058)},
    {"NoRuleGeographic", "Geographic", {"whatever", "/*"}, ""},
    {"NoRuleCylindrical", "Cylindrical", {"x"}, ""},
    {"NoRuleSinusoidal", "Sinusoidal", {"a", "b", "c", "d"}, ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rules, ParameterRulesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RuleCase>& test) { return test.param.name; });

TEST_F(ParameterRulesTest, LinesThatCannotBeJudgedAreFaults) {
    // A selector that is not a number as a whole, and a rule reading a line the section lacks.
    EXPECT_THROW(Validate("Stereographic", {"2 /* form", "0", "0", "EQUATORIAL", "1", "x"}), ToolError);
    EXPECT_THROW(Validate("Equidistant", {"one", "2", "-96", "40"}), ToolError);
    EXPECT_THROW(Validate("Simple_Conic", {"2", "-96", "40", "33"}), ToolError);
    EXPECT_THROW(Validate("Stereographic", {"2", "-100", "40"}), ToolError);
    EXPECT_THROW(Validate("Stereographic", {}), ToolError);
    // A fault reaches the caller as an exception alone, with no box shown on the way.
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ParameterRulesTest, NumbersFollowTheLocale) {
    // Must come before the calls to Validate, which pass the current number service on.
    numbers_ = NumberService(NumberLocale::WithSeparator(','));
    // The comma is now the decimal sign in "0,9996" and "500000,0", yet "0.5" with a point is
    // still accepted as a number.
    EXPECT_TRUE(Validate("Transverse", {"0,9996", "-99 00 00", "0", "500000,0", "0.5"}));
    // Angles follow the separator too: "29,5" is one word of decimal degrees, not two values. The
    // lines go straight to the rules here, so nothing has split them at the comma.
    EXPECT_TRUE(Validate("Albers", {"29,5", "45 30", "-96", "23", "0", "0"}));
}

}  // namespace
}  // namespace quarnet
