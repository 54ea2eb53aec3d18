/*
 * Runs finished request lists through the decimal and coverage rules and compares whole lines, so
 * an unwanted change to any other word also fails.
 */
#include <gtest/gtest.h>

#include "common/NumberService.h"
#include "request/RequestFinishing.h"

namespace quarnet {
namespace {

using Lines = std::vector<std::string>;

TEST(RequestFinishing, DecimalCommasOfWordsSixToEightBecomePoints) {
    const NumberService comma(NumberLocale::WithSeparator(','));
    // Only the first comma of a word is replaced: 1,000,5 becomes 1.000,5. The comma in /d/a,b
    // stays because that is word two.
    RequestList requests = Lines{"Grid /d/a,b /o/a /p.prj Bilinear 2,5 1,000,5 #", "Grid a b c # 3 4,25 5,5"};
    FinishRequests(requests, comma);
    EXPECT_EQ(*requests, (Lines{"Grid /d/a,b /o/a /p.prj Bilinear 2.5 1.000,5 #", "Grid a b c # 3 4.25 5.5"}));

    const NumberService point(NumberLocale::WithSeparator('.'));
    RequestList unchanged = Lines{"Grid a b c # 2,5 # #"};
    FinishRequests(unchanged, point);
    EXPECT_EQ((*unchanged)[0], "Grid a b c # 2,5 # #");

    // Called this way, the conversion stops at the first request, so the second keeps 2,5.
    RequestList first = Lines{"a 1,5", "b 2,5"};
    ConvertDecimalSeparatorInWord(first, 2, " ", DecimalDirection::CommaToPoint, true, comma);
    EXPECT_EQ(*first, (Lines{"a 1.5", "b 2,5"}));

    RequestList none;
    FinishRequests(none, comma);
    EXPECT_FALSE(none.has_value());
}

TEST(RequestFinishing, CoverageRequestsKeepFourWordsBehindABlank) {
    const NumberService point(NumberLocale::WithSeparator('.'));
    // The type word is matched by case: Cover is cut to four words behind a blank, while cover
    // keeps all eight.
    RequestList requests = Lines{"Cover /d/roads /o/roads /p.prj Bilinear 30 1 2", "cover /d/x /o/x /p.prj # # # #",
                                 "Grid /d/dem /o/dem /p.prj # # # #"};
    FinishRequests(requests, point);
    EXPECT_EQ(*requests, (Lines{" Cover /d/roads /o/roads /p.prj", "cover /d/x /o/x /p.prj # # # #",
                                "Grid /d/dem /o/dem /p.prj # # # #"}));
}

}  // namespace
}  // namespace quarnet
