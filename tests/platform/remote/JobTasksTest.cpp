#include "platform/remote/JobTasks.h"

#include <gtest/gtest.h>

namespace zandrel::remote {
namespace {

using Lines = CommandLines;

TEST(JobTasks, TasksOfConsecutiveRequestsWithTheirOwnLocks) {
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
        std::size_t maxTasks = 0;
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
        {"more tasks allowed than requests: one per request", batch, SplitIntoTasks(batch), 5},
        {"three requests in two tasks: the first takes two, with the locks of both",
         {"LOCKMANAGER /o/a SET WRITE", "LOCKMANAGER /o/b SET WRITE", "LOCKMANAGER /o/c SET WRITE",
          "LOCKMANAGER /shared SET READ", "Precision Single Highest", "Project Grid /d/a /o/a /p # # # #",
          "Project Grid /d/b /o/b /p # # # #", "Project Grid /d/c /o/c /p # # # #", "LOCKMANAGER /o/a CLEAR WRITE",
          "LOCKMANAGER /o/b CLEAR WRITE", "LOCKMANAGER /o/c CLEAR WRITE", "LOCKMANAGER /shared CLEAR READ"},
         {{"LOCKMANAGER /o/a SET WRITE", "LOCKMANAGER /o/b SET WRITE", "LOCKMANAGER /shared SET READ",
           "Precision Single Highest", "Project Grid /d/a /o/a /p # # # #", "Project Grid /d/b /o/b /p # # # #",
           "LOCKMANAGER /o/a CLEAR WRITE", "LOCKMANAGER /o/b CLEAR WRITE", "LOCKMANAGER /shared CLEAR READ"},
          {"LOCKMANAGER /o/c SET WRITE", "LOCKMANAGER /shared SET READ", "Precision Single Highest",
           "Project Grid /d/c /o/c /p # # # #", "LOCKMANAGER /o/c CLEAR WRITE", "LOCKMANAGER /shared CLEAR READ"}},
         2},
        {"one task: the whole list, its lines in their order",
         {"LOCKMANAGER /o/a SET WRITE", "Precision Single Highest", "Project Grid /d/a /o/a /p # # # #",
          "Project Grid /d/b /o/b /p # # # #", "LOCKMANAGER /o/a CLEAR WRITE"},
         {{"LOCKMANAGER /o/a SET WRITE", "Precision Single Highest", "Project Grid /d/a /o/a /p # # # #",
           "Project Grid /d/b /o/b /p # # # #", "LOCKMANAGER /o/a CLEAR WRITE"}},
         1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitIntoTasks(c.commands, c.maxTasks), c.tasks) << c.name;
        if (c.maxTasks == 0) {
            EXPECT_EQ(CountRequests(c.commands), c.tasks.size()) << c.name;
        }
    }
}

}  // namespace
}  // namespace zandrel::remote
