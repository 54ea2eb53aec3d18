/*
 * Pins down text helpers that work on bytes: only ASCII letters change case or match across case,
 * and only spaces, not tabs, count as blanks.
 */
#include <gtest/gtest.h>

#include "common/AsciiText.h"

namespace quarnet {
namespace {

TEST(AsciiText, CaseFoldingTouchesAsciiLettersOnly) {
    // The literals are split because the hex escape would otherwise swallow the following "e" as
    // another digit.
    EXPECT_EQ(ToUpperAscii("Gr\xC3\xBC\xC3\x9F" "e datum_1"), "GR\xC3\xBC\xC3\x9F" "E DATUM_1");
    EXPECT_TRUE(EqualsIgnoreCase("Input Path", "input path"));
    EXPECT_FALSE(EqualsIgnoreCase("Input Path", "Input Path "));
    EXPECT_EQ(FindIgnoreCase("PROJECTION ALBERS", "projection"), 0u);
    EXPECT_EQ(FindIgnoreCase("units dd", "DD"), 6u);
    EXPECT_EQ(FindIgnoreCase("UNITS", "datum"), std::string::npos);
}

TEST(AsciiText, TrimmingRemovesBlanksOnly) {
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("\ta\t"), "\ta\t");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimLeadingBlanks("  a "), "a ");
    EXPECT_EQ(TrimTrailingBlanks("  a "), "  a");
    EXPECT_TRUE(IsBlank(""));
    EXPECT_FALSE(IsBlank(" \t"));
}

}  // namespace
}  // namespace quarnet
