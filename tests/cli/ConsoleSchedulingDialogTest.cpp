// The scheduling dialog of `quarnet run`: the start time from --at or the
// terminal, checked before anything is sent.
#include "cli/ConsoleSchedulingDialog.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quarnet::cli {
namespace {

// Ends just before the current time, which differs from run to run.
constexpr const char* kPassed = "quarnet: the job is not sent: the start time 2001-01-01 10:00 has already passed (it is now ";
constexpr const char* kNoTime =
    "quarnet: the job is not sent: the start time soon is not a time: give YYYY-MM-DD HH:MM, or now+MINUTESminutes\n";

// Returns how often part occurs in text. Each search starts one character after the last hit, so
// the loop moves on until find gives npos.
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(ConsoleSchedulingDialog, ATimeGoneByOrNoTimeIsRefusedInTheToolsWords) {
    // The last two fields are exact counts of each refusal, so a zero also checks that the message
    // did not appear.
    const struct {
        const char* name;
        std::string given;  // --at
        bool interactive;
        std::string typed;
        std::string time;  // what the dialog gives: empty cancels
        int passed, noTime;
    } cases[] = {
        {"--at a time to come", "now+10minutes", false, "", "now+10minutes", 0, 0},
        {"--at a time gone by", "2001-01-01 10:00", false, "", "", 1, 0},
        {"--at no time", "soon", false, "", "", 0, 1},
        {"--at a time gone by, on a terminal: --at is not asked again", "2001-01-01 10:00", true, "now+5minutes\n", "",
         1, 0},
        {"typed: asked again until a time that will come", "", true, "2001-01-01 10:00\nsoon\n now+5minutes \n",
         "now+5minutes", 1, 1},
        {"typed: an empty answer cancels", "", true, "2001-01-01 10:00\n\n", "", 1, 0},
        {"typed: the end of the input cancels", "", true, "soon\n", "", 0, 1},
    };
    // In the case that is asked again, the first typed line counts once as passed and the second
    // once as no time. The third is taken with its surrounding blanks removed, so " now+5minutes "
    // gives now+5minutes.
    for (const auto& c : cases) {
        std::istringstream in(c.typed);
        std::ostringstream out;
        // The dialog reads and writes the streams it is given, and the interactive flag stands in
        // for a terminal, so none is needed here.
        ConsoleSchedulingDialog dialog(c.given, c.interactive, in, out);
        dialog.SetConnection("local");
        dialog.Show();
        EXPECT_EQ(dialog.ExecutionTime(), c.time) << c.name << "\n" << out.str();
        EXPECT_EQ(Count(out.str(), kPassed), c.passed) << c.name << "\n" << out.str();
        EXPECT_EQ(Count(out.str(), kNoTime), c.noTime) << c.name << "\n" << out.str();
        // A refusal made by the tool itself must not read as if a server had answered.
        EXPECT_EQ(out.str().find("server"), std::string::npos) << c.name << "\n" << out.str();
    }
}

}  // namespace
}  // namespace quarnet::cli
