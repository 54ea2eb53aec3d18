#include "platform/remote/JobState.h"

#include <gtest/gtest.h>

namespace zandrel::remote {
namespace {

using nlohmann::json;

json Record(long id, const char* state, const char* reason, json task = nullptr, const char* pending = "") {
    return {{"job_id", id},        {"job_state", state},          {"state_reason", reason},
            {"array_task_id", task}, {"array_task_string", pending}, {"standard_output", "/w/job-" + std::to_string(id) + ".out"}};
}

// The shapes of slurmrestd's answers to GET job/{id}, as the local cluster gives them.
TEST(JobState, OfTheAnswersOfTheJobQuery) {
    const struct {
        const char* name;
        json answer;
        const char* state;
        const char* reason;
        int tasks, finished;
        bool ended = false;  // nothing left to cancel
    } cases[] = {
        {"waiting for its time", {{"jobs", {Record(2, "PENDING", "BeginTime")}}}, "PENDING", "BeginTime", 1, 0},
        {"running", {{"jobs", {Record(3, "RUNNING", "None")}}}, "RUNNING", "", 1, 0},
        {"completed", {{"jobs", {Record(3, "COMPLETED", "None")}}}, "COMPLETED", "", 1, 1, true},
        {"failed", {{"jobs", {Record(3, "FAILED", "NonZeroExitCode")}}}, "FAILED", "", 1, 1, true},
        {"cancelled while it waited", {{"jobs", {Record(2, "CANCELLED", "BeginTime")}}}, "CANCELLED", "", 1, 1, true},
        {"an array not started", {{"jobs", {Record(4, "PENDING", "BeginTime", nullptr, "1-8")}}}, "PENDING", "BeginTime", 8, 0},
        {"an array partly running",
         {{"jobs", {Record(4, "PENDING", "Resources", nullptr, "5-6"), Record(5, "COMPLETED", "None", 1),
                    Record(6, "RUNNING", "None", 2), Record(7, "RUNNING", "None", 3), Record(8, "COMPLETED", "None", 4)}}},
         "RUNNING", "", 6, 2},
        {"an array done",
         {{"jobs", {Record(4, "COMPLETED", "None", 3), Record(5, "COMPLETED", "None", 1), Record(6, "COMPLETED", "None", 2)}}},
         "COMPLETED", "", 3, 3, true},
        {"an array with a failed task",
         {{"jobs", {Record(4, "COMPLETED", "None", 3), Record(5, "FAILED", "NonZeroExitCode", 1), Record(6, "COMPLETED", "None", 2)}}},
         "FAILED", "", 3, 3, true},
        {"a job the server no longer lists", {{"jobs", json::array()}}, "", "", 1, 0},
        {"an array of steps and limits", {{"jobs", {Record(4, "PENDING", "Resources", nullptr, "1-3,5,7-11:2%4")}}},
         "PENDING", "Resources", 7, 0},
        {"ids past what an int counts",
         {{"jobs", {Record(4, "PENDING", "Resources", nullptr, "0-2147483646,1-10"),
                    Record(5, "PENDING", "Resources", nullptr, "1-2147483647")}}},
         "PENDING", "Resources", 2147483647, 0},
        {"ranges that name no task",
         {{"jobs", {Record(4, "PENDING", "Resources", nullptr, "-5-5,9-1,1-5:0,x")}}}, "PENDING",
         "Resources", 0, 0},
    };
    for (const auto& c : cases) {
        const JobState job = JobStateOf(c.answer);
        EXPECT_EQ(job.state, c.state) << c.name;
        EXPECT_EQ(job.reason, c.reason) << c.name;
        EXPECT_EQ(job.tasks, c.tasks) << c.name;
        EXPECT_EQ(job.finished, c.finished) << c.name;
        EXPECT_EQ(HasEnded(job), c.ended) << c.name;
    }
    EXPECT_EQ(JobStateOf(cases[0].answer).output, "/w/job-2.out");
}

}  // namespace
}  // namespace zandrel::remote
