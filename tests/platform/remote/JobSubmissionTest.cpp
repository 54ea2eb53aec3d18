#include "platform/remote/JobSubmission.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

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
    EXPECT_NE(script.find("\n'/opt/zandrel/bin/vel' run '/home/ana/Documents/DorvixJobs/job-1/commands.vel'\n"),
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

// The script tells the engine how many threads it has only where Slurm gave
// the job fewer CPUs than the node shows (nodes that do not bind a job to
// its CPUs); elsewhere the engine chooses by itself.
TEST(JobSubmission, TheScriptLimitsTheEnginesThreadsToTheJobsCpus) {
    const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    if (cpus < 2) GTEST_SKIP() << "this machine has one CPU";
    quarnet::testing::TempDir dir;
    const auto engine = dir / "engine";
    std::ofstream(engine) << "#!/bin/sh\necho \"threads=${GDAL_NUM_THREADS:-own} $1 $2\"\n";
    std::filesystem::permissions(engine, std::filesystem::perms::owner_all);
    JobSpec spec;
    spec.engineProgram = engine.string();
    spec.folder = dir.Path();
    std::ofstream(dir / "script") << JobScript(spec);
    const std::string expectedFile = " run " + CommandFile(dir.Path()).string() + "\n";
    const struct {
        const char* name;
        std::string environment;
        std::string threads;
    } cases[] = {
        {"not under Slurm", "", "own"},
        {"one CPU of the node's", "SLURM_CPUS_ON_NODE=1", "1"},
        {"the whole node", "SLURM_CPUS_ON_NODE=" + std::to_string(cpus), "own"},
    };
    for (const auto& c : cases) {
        const auto run = quarnet::testing::RunCommand("env -u GDAL_NUM_THREADS -u SLURM_CPUS_ON_NODE " + c.environment +
                                                      " bash " + (dir / "script").string());
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.output, "threads=" + c.threads + expectedFile) << c.name;
    }
}

// Each task leaves its end in the job's folder (its engine's exit status, or
// that Slurm stopped it) and ends as its engine did.
TEST(JobSubmission, EachTaskLeavesAnExitRecordInTheFolder) {
    quarnet::testing::TempDir dir;
    const struct {
        const char* name;
        std::string engine;
        std::string task;
        int task_number;
        int status;
        std::string record;
    } cases[] = {
        {"a run that succeeds", "exit 0", "", 1, 0, "0\n"},
        {"a run that fails", "exit 3", "", 1, 3, "3\n"},
        {"an array's second task", "exit 0", "SLURM_ARRAY_TASK_ID=2", 2, 0, "0\n"},
        {"a task Slurm stops", "kill -TERM $PPID; exit 143", "", 1, 143, "cancelled\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir / "job");
        std::filesystem::create_directories(dir / "job");
        const auto engine = dir / "engine";
        std::ofstream(engine) << "#!/bin/sh\n" << c.engine << "\n";
        std::filesystem::permissions(engine, std::filesystem::perms::owner_all);
        JobSpec spec;
        spec.engineProgram = engine.string();
        spec.folder = dir / "job";
        spec.tasks = c.task.empty() ? 1 : 3;
        std::ofstream(dir / "script") << JobScript(spec);
        const auto run = quarnet::testing::RunCommand("env -u SLURM_ARRAY_TASK_ID " + c.task + " bash " + (dir / "script").string());
        EXPECT_EQ(run.status, c.status) << c.name;
        std::ifstream in(ExitRecordFile(spec.folder, c.task_number));
        const std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(record, c.record) << c.name;
    }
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
          {"environment", {{"PATH", "/usr/local/bin:/usr/bin:/bin"}, {"LANG", "C.UTF-8"}}},
          {"exclusive", "exclusive"}}},
        {"an array, scheduled, on a partition", "batch", "now+600", 4,
         {{"name", "Zandrel Job - Quarnet"},
          {"current_working_directory", "/w/100%/job-1"},
          {"standard_output", "/w/100%%/job-1/job-%A_%a.out"},
          {"environment", {{"PATH", "/usr/local/bin:/usr/bin:/bin"}, {"LANG", "C.UTF-8"}}},
          {"exclusive", "exclusive"},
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
