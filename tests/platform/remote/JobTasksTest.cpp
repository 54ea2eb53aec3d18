#include "platform/remote/JobTasks.h"

#include <gtest/gtest.h>

namespace zandrel::remote {
namespace {

using Lines = CommandLines;

TEST(JobTasks, OneTaskPerRequestWithItsOwnLocks) {
    const Lines batch = {
        "LOCKMANAGER /d/a SET READ",      "LOCKMANAGER /o/a SET WRITE", "LOCKMANAGER /d/b SET READ",
        "LOCKMANAGER /o/b SET WRITE",     "LOCKMANAGER /p.prj SET READ",
        "Precision Single Highest",
        "Project Grid /d/a /o/a /p.prj # # # #", "Project Grid /d/b /o/b /p.prj Cubic # # #",
        "LOCKMANAGER /d/a CLEAR READ",    "LOCKMANAGER /o/a CLEAR WRITE", "LOCKMANAGER /d/b CLEAR READ",
        "LOCKMANAGER /o/b CLEAR WRITE",   "LOCKMANAGER /p.prj CLEAR READ",
    };
    const struct {
        const char* name;
        Lines commands;
        std::vector<Lines> tasks;
    } cases[] = {
        {"one request keeps its list", {"Precision Single Highest", "Project Grid /d/a /o/a /p.prj # # # #"},
         {{"Precision Single Highest", "Project Grid /d/a /o/a /p.prj # # # #"}}},
        {"a batch: each task locks what its request names",
         batch,
         {{"LOCKMANAGER /d/a SET READ", "LOCKMANAGER /o/a SET WRITE", "LOCKMANAGER /p.prj SET READ",
           "Precision Single Highest", "Project Grid /d/a /o/a /p.prj # # # #", "LOCKMANAGER /d/a CLEAR READ",
           "LOCKMANAGER /o/a CLEAR WRITE", "LOCKMANAGER /p.prj CLEAR READ"},
          {"LOCKMANAGER /d/b SET READ", "LOCKMANAGER /o/b SET WRITE", "LOCKMANAGER /p.prj SET READ",
           "Precision Single Highest", "Project Grid /d/b /o/b /p.prj Cubic # # #", "LOCKMANAGER /d/b CLEAR READ",
           "LOCKMANAGER /o/b CLEAR WRITE", "LOCKMANAGER /p.prj CLEAR READ"}}},
        {"a lock no request names goes with every task",
         {"LOCKMANAGER /shared SET READ", "Project Grid /d/a /o/a /p # # # #", "Project Grid /d/b /o/b /p # # # #",
          "LOCKMANAGER /shared CLEAR READ"},
         {{"LOCKMANAGER /shared SET READ", "Project Grid /d/a /o/a /p # # # #", "LOCKMANAGER /shared CLEAR READ"},
          {"LOCKMANAGER /shared SET READ", "Project Grid /d/b /o/b /p # # # #", "LOCKMANAGER /shared CLEAR READ"}}},
        {"a dataset is a whole word, not a part of one",
         {"LOCKMANAGER /o/a SET WRITE", "Project Grid /d/a /o/a /p # # # #", "Project Grid /d/b /o/ab /p # # # #",
          "LOCKMANAGER /o/a CLEAR WRITE"},
         {{"LOCKMANAGER /o/a SET WRITE", "Project Grid /d/a /o/a /p # # # #", "LOCKMANAGER /o/a CLEAR WRITE"},
          {"Project Grid /d/b /o/ab /p # # # #"}}},
        {"no request, no task", {"Precision Single Highest"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitIntoTasks(c.commands), c.tasks) << c.name;
        EXPECT_EQ(CountRequests(c.commands), c.tasks.size()) << c.name;
    }
}

}  // namespace
}  // namespace zandrel::remote
