/*
 * Pins down how the text helpers treat the awkward inputs, such as empty words, repeated blanks,
 * differing case and tabs.
 */
#include <gtest/gtest.h>

#include "common/TextHelpers.h"

namespace quarnet {
namespace {

TEST(TextHelpers, GetWordSplitsAtEverySeparator) {
    EXPECT_EQ(GetWord("a,b,c", 3, ","), "c");
    EXPECT_EQ(GetWord("a,b,c", 4, ","), "");
    EXPECT_EQ(GetWord("   ", 1, " "), "");
    EXPECT_EQ(GetWord("60  30", 2, " "), "");  // two blanks make an empty word
    EXPECT_EQ(GetWord("60  30", 3, " "), "30");
    EXPECT_EQ(GetWord(",a,", 1, ","), "");
    EXPECT_EQ(GetWord(",a,", 3, ","), "");
    // The leading blank makes an empty first word, so Grid is the second.
    EXPECT_EQ(GetWord(" Grid in out", 2, " "), "Grid");
    EXPECT_EQ(GetWord("COVERAGE;GRID", 2, ";"), "GRID");
}

TEST(TextHelpers, CountWordsCountsEmptyWordsToo) {
    EXPECT_EQ(CountWords("", ","), 0);
    // Text of blanks alone has no words, although blanks between words do produce empty ones.
    EXPECT_EQ(CountWords("   ", " "), 0);
    EXPECT_EQ(CountWords("3,5,6", ","), 3);
    EXPECT_EQ(CountWords("6", ","), 1);
    EXPECT_EQ(CountWords("29  30", " "), 3);
    EXPECT_EQ(CountWords("a,", ","), 2);
}

TEST(TextHelpers, GetTextAfterIgnoresCaseAndKeepsBlanks) {
    EXPECT_EQ(GetTextAfter("PROJECTION ALBERS", "projection"), " ALBERS");
    EXPECT_EQ(GetTextAfter("UNITS", "datum"), "");
    EXPECT_EQ(GetTextAfter("units dd /* degrees ", "UNITS"), " dd /* degrees ");
    // The keyword is also found inside a longer word, so "zone" matches the end of FIPSZONE.
    EXPECT_EQ(GetTextAfter("FIPSZONE 3301", "zone"), " 3301");
    EXPECT_EQ(GetTextAfter("zone zone 5", "zone"), " zone 5");
}

TEST(TextHelpers, CollapseSpacesLeavesTabs) {
    EXPECT_EQ(CollapseSpaces("60   30  00"), "60 30 00");
    // Runs shrink to one blank, but the ends are not trimmed.
    EXPECT_EQ(CollapseSpaces("  a  "), " a ");
    EXPECT_EQ(CollapseSpaces("a\t\tb"), "a\t\tb");
    EXPECT_EQ(CollapseSpaces(""), "");
}

}  // namespace
}  // namespace quarnet
