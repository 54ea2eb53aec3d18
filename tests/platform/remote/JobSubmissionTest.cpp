#include "platform/remote/JobSubmission.h"

#include <gtest/gtest.h>

namespace zandrel::remote {
namespace {

TEST(JobSubmission, TheScriptRunsTheEngineOnTheCommandFile) {
    JobSpec spec;
    spec.name = "Zandrel Job - Quarnet";
    spec.partition = "batch";
    spec.engineProgram = "/opt/zandrel/bin/vel";
    spec.folder = "/home/ana/Documents/DorvixJobs/job-1";
    const std::string script = JobScript(spec);
    EXPECT_EQ(script.rfind("#!/bin/bash\n", 0), 0u);
    EXPECT_NE(script.find("exec '/opt/zandrel/bin/vel' run '/home/ana/Documents/DorvixJobs/job-1/commands.vel'\n"),
              std::string::npos)
        << script;

    spec.tasks = 3;
    EXPECT_NE(JobScript(spec).find("run '/home/ana/Documents/DorvixJobs/job-1/task-'\"${SLURM_ARRAY_TASK_ID}\"'.vel'"),
              std::string::npos)
        << JobScript(spec);

    spec.folder = "/home/o'hara/it's";
    spec.tasks = 1;
    EXPECT_NE(JobScript(spec).find("run '/home/o'\\''hara/it'\\''s/commands.vel'"), std::string::npos) << JobScript(spec);
}

TEST(JobSubmission, TheJobDescription) {
    JobSpec spec;
    spec.name = "Zandrel Job - Quarnet";
    spec.engineProgram = "vel";
    spec.folder = "/w/100%/job-1";
    const struct {
        const char* name;
        std::string partition, beginTime;
        int tasks;
        nlohmann::json expected;
    } cases[] = {
        {"one job at once, the default partition", "", "", 1,
         {{"name", "Zandrel Job - Quarnet"},
          {"current_working_directory", "/w/100%/job-1"},
          {"standard_output", "/w/100%%/job-1/job-%j.out"},
          {"environment", {{"PATH", "/usr/local/bin:/usr/bin:/bin"}, {"LANG", "C.UTF-8"}}}}},
        {"an array, scheduled, on a partition", "batch", "now+600", 4,
         {{"name", "Zandrel Job - Quarnet"},
          {"current_working_directory", "/w/100%/job-1"},
          {"standard_output", "/w/100%%/job-1/job-%A_%a.out"},
          {"environment", {{"PATH", "/usr/local/bin:/usr/bin:/bin"}, {"LANG", "C.UTF-8"}}},
          {"partition", "batch"},
          {"begin_time", "now+600"},
          {"array", "1-4"}}},
    };
    for (const auto& c : cases) {
        spec.partition = c.partition;
        spec.beginTime = c.beginTime;
        spec.tasks = c.tasks;
        const nlohmann::json submission = JobSubmission(spec);
        EXPECT_EQ(submission["job"], c.expected) << c.name;
        EXPECT_EQ(submission["script"], JobScript(spec)) << c.name;
    }
}

}  // namespace
}  // namespace zandrel::remote
