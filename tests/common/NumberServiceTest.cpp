/*
 * Checks how text becomes numbers, truth values and percentages, and how a locale name or the
 * environment picks the decimal separator. Two constant services, one with a decimal point and one
 * with a decimal comma, are shared by the NumberService tests, so the same text can be put to
 * both. IsNumeric answers without throwing, while the conversions reject unusable or out-of-range
 * text with ToolError. The last test changes process-wide environment variables and has to put
 * them back for whatever runs after it.
 */
#include <gtest/gtest.h>

#include "common/NumberService.h"
#include "common/ToolError.h"

namespace quarnet {
namespace {

const NumberService kPointLocale(NumberLocale::WithSeparator('.'));
const NumberService kCommaLocale(NumberLocale::WithSeparator(','));

struct NumericCase {
    const char* text;
    bool inPointLocale;
    bool inCommaLocale;
};

// A comma is a decimal separator or an error, never a grouping mark: "1,000" is numeric only in
// the comma locale, and "1,000,5" fails in both because it has two separators. "1.000,5" fails
// too, since point and comma may not be mixed. Surrounding spaces are accepted but a leading tab
// is not, and "1e999" is refused because it overflows a double.
TEST(NumberService, NumericTestFollowsTheLocaleAndAlwaysTakesThePoint) {
    const NumericCase cases[] = {
        {"12", true, true},         {"  -96  ", true, true},  {"+3.5", true, true},   {"2,5", false, true},
        {".5", true, true},         {"5.", true, true},       {",5", false, true},    {"1e5", true, true},
        {"-1.5E-3", true, true},    {"1,000", false, true},   {"1,000,5", false, false},
        {"1.000,5", false, false},  {"", false, false},       {"   ", false, false},  {"-", false, false},
        {".", false, false},        {"1e", false, false},     {"e5", false, false},   {"12abc", false, false},
        {"1 2", false, false},      {"0x10", false, false},   {"inf", false, false},  {"nan", false, false},
        {"1e999", false, false},    {"\t5", false, false},    {"$5", false, false},   {"--5", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kPointLocale.IsNumeric(c.text), c.inPointLocale) << '"' << c.text << "\" with a decimal point";
        EXPECT_EQ(kCommaLocale.IsNumeric(c.text), c.inCommaLocale) << '"' << c.text << "\" with a decimal comma";
    }
}

TEST(NumberService, ConversionAgreesWithTheTest) {
    EXPECT_DOUBLE_EQ(kCommaLocale.ToDouble(" 2,5 "), 2.5);
    EXPECT_DOUBLE_EQ(kCommaLocale.ToDouble("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(kPointLocale.ToDouble("-96"), -96.0);
    EXPECT_FLOAT_EQ(kPointLocale.ToSingle("6525"), 6525.0f);
    EXPECT_THROW(kPointLocale.ToDouble("2,5"), ToolError);
    EXPECT_THROW(kPointLocale.ToDouble(""), ToolError);
    // 1e300 fits a double but lies far above the largest float, about 3.4e38, so the narrowing
    // must be refused and not give infinity.
    EXPECT_THROW(kPointLocale.ToSingle("1e300"), ToolError);
}

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; anything off the tie rounds to
// the nearest, so 2.5001 gives 3. Rounding half up would fail on "0.5" and "2.5".
TEST(NumberService, IntegerConversionRoundsHalvesToEven) {
    const std::pair<const char*, int> cases[] = {{"0.5", 0},   {"1.5", 2},     {"2.5", 2},    {"3.5", 4},
                                                 {"-2.5", -2}, {"-3.5", -4},   {"2.4999", 2}, {"2.5001", 3},
                                                 {"3301", 3301}, {"-0.4", 0},  {"1e3", 1000}, {"2147483647", 2147483647}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(kPointLocale.ToInteger(text), expected) << text;
    EXPECT_EQ(kCommaLocale.ToInteger("10,5"), 10);
    // One more than the largest 32-bit int, next to the accepted 2147483647 in the table above.
    EXPECT_THROW(kPointLocale.ToInteger("2147483648"), ToolError);
    EXPECT_THROW(kPointLocale.ToInteger("-1e12"), ToolError);
    EXPECT_THROW(kPointLocale.ToInteger("ten"), ToolError);
}

TEST(NumberService, TruthValues) {
    EXPECT_TRUE(kPointLocale.ToTruthValue("1"));
    EXPECT_FALSE(kPointLocale.ToTruthValue("0"));
    EXPECT_TRUE(kPointLocale.ToTruthValue("-1"));
    EXPECT_TRUE(kPointLocale.ToTruthValue("true"));
    EXPECT_FALSE(kPointLocale.ToTruthValue("FALSE"));
    EXPECT_THROW(kPointLocale.ToTruthValue("yes"), ToolError);
    EXPECT_THROW(kPointLocale.ToTruthValue(""), ToolError);
}

TEST(NumberService, TextOfOnePointOneTellsTheDecimalSeparator) {
    EXPECT_EQ(kPointLocale.TextOfOnePointOne(), "1.1");
    EXPECT_TRUE(kPointLocale.WritesDecimalPoint());
    EXPECT_EQ(kCommaLocale.TextOfOnePointOne(), "1,1");
    EXPECT_FALSE(kCommaLocale.WritesDecimalPoint());
}

TEST(NumberService, PercentFormatPrintsNoDigitForZero) {
    EXPECT_EQ(kPointLocale.FormatPercent(0.0), "%");
    // 0.004 is 0.4 percent, which rounds to zero and so loses its digit just as an exact zero
    // does.
    EXPECT_EQ(kPointLocale.FormatPercent(0.004), "%");
    EXPECT_EQ(kPointLocale.FormatPercent(1.0), "100%");
    EXPECT_EQ(kPointLocale.FormatPercent(0.07), "7%");
    // Whole percentages divided by 100 come back as themselves, floating noise and all.
    for (int t = 1; t <= 100; ++t) EXPECT_EQ(kPointLocale.FormatPercent(t / 100.0), std::to_string(t) + "%");
}

TEST(NumberLocale, SeparatorFromTheLocaleName) {
    EXPECT_EQ(NumberLocale::FromName("C").decimalSeparator, '.');
    EXPECT_EQ(NumberLocale::FromName("C.UTF-8").decimalSeparator, '.');
    EXPECT_EQ(NumberLocale::FromName("").decimalSeparator, '.');
    EXPECT_EQ(NumberLocale::FromName("en_US.UTF-8").decimalSeparator, '.');
    EXPECT_EQ(NumberLocale::FromName("de_DE.UTF-8").decimalSeparator, ',');
    EXPECT_EQ(NumberLocale::FromName("fr_FR@euro").decimalSeparator, ',');
    // The territory counts as well as the language: de_DE gives a comma, de_CH a point.
    EXPECT_EQ(NumberLocale::FromName("de_CH.UTF-8").decimalSeparator, '.');
}

TEST(NumberLocale, EnvironmentPrefersLcAllThenLcNumericThenLang) {
    const char* saved[3] = {getenv("LC_ALL"), getenv("LC_NUMERIC"), getenv("LANG")};
    // The text is copied at once because a later setenv or unsetenv may invalidate what getenv
    // returned. Afterwards the saved pointers are only tested for null, to tell an unset variable
    // from an empty one.
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
    // LC_ALL overrides the other two, so it must be absent for LC_NUMERIC to decide the first
    // result.
    unsetenv("LC_ALL");
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(NumberLocale::FromEnvironment().decimalSeparator, ',');
    setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(NumberLocale::FromEnvironment().decimalSeparator, '.');
    const char* names[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) {
            setenv(names[i], keep[i].c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
}

}  // namespace
}  // namespace quarnet
