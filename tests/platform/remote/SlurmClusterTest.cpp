// The server job object, the job list and cancelling, and zandrel-remote, on
// the local Slurm cluster, with the real engine running the jobs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/objects/LockManager.h"
#include "platform/remote/ExecutionTime.h"
#include "platform/remote/JobSubmission.h"
#include "platform/remote/ServerStatus.h"
#include "platform/remote/SlurmRestApi.h"
#include "platform/remote/SlurmServerJob.h"
#include "tests/support/GdalReadBack.h"
#include "tests/support/LocalCluster.h"
#include "tests/support/RemoteTestSetup.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace zandrel::remote {
namespace {

namespace fs = std::filesystem;
using namespace quarnet::testing;
using Lines = std::vector<std::string>;

// The cluster is shared by the tests, while folders, settings and job history are new for each of
// them.
const LocalCluster& Cluster() { return LocalCluster::Get(); }

// A file that cannot be opened reads as an empty text instead of stopping the test.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// With the error code, a folder that does not exist gives an empty list instead of an exception.
// It covers only the opening: stepping through the folder can still throw.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
}

class SlurmClusterTest : public ::testing::Test {
protected:
    // This stands in SetUp because a skip or a fatal failure raised here keeps gtest from running
    // the test's body.
    void SetUp() override { QUARNET_REQUIRE_CLUSTER(); }

    // Builds a job object that the cluster accepts as it is; tests that want a refusal change
    // single values afterwards. An empty token selects the cluster's valid one, so an empty token
    // cannot be tried through this parameter. The job folders go below the test's documents
    // folder, where the tests look for leftover files and for the token.
    SlurmServerJob Job(BatchForm form = BatchForm::JobArray, const std::string& token = "") const {
        ServerJobSetup setup;
        setup.jobsFolder = setup_.documents / "DorvixJobs";
        setup.engineProgram = std::string(QUARNET_BIN_DIR) + "/vel";
        setup.batchForm = form;
        SlurmServerJob job(setup);
        job.SetServerName(Cluster().Url());
        job.SetServerInstance(Cluster().Partition());
        job.SetEngineKind("VEL");
        job.SetUserLogin(Cluster().User());
        job.SetUserPassword(token.empty() ? Cluster().Token() : token);
        return job;
    }
    // The paths are joined with spaces and without quotes, so the line reaches the engine exactly
    // as the command file comparisons expect it.
    std::string Request(const fs::path& input, const fs::path& output) const {
        return "Project Grid " + input.string() + " " + output.string() + " " + setup_.prj.string() + " Bilinear # # #";
    }
    // The same request run by the engine here, for comparison.
    fs::path ProjectedHere(const std::string& name) const {
        // It shares the workspace with the jobs' outputs, so the name must differ from theirs or
        // the comparison would read the job's own grid.
        const fs::path output = setup_.workspace / name;
        vel::MessageList messages;
        EXPECT_EQ(vel::CreateVelAutomationServer()->Command(&messages, Request(setup_.input, output)), 0);
        return output;
    }

    // The order matters: setup_ is built from dir_'s path, so dir_ has to be declared first, and
    // it is also destroyed last.
    TempDir dir_;
    RemoteTestSetup setup_{dir_.Path()};
};

TEST_F(SlurmClusterTest, AJobRunsTheEngineOnItsCommandFileAndTheGridAppears) {
    const fs::path output = setup_.workspace / "remote";
    // One request with its lock lines and a setting makes a plain job, not an array: all four
    // lines must arrive unchanged and in this order in a single command file.
    const Lines commands = {"LOCKMANAGER " + setup_.input.string() + " SET READ", "Precision Single Highest",
                            Request(setup_.input, output), "LOCKMANAGER " + setup_.input.string() + " CLEAR READ"};
    SlurmServerJob job = Job();
    long id = 0;
    // SubmitJob takes the time by reference: empty means at once and stays empty, while a relative
    // time comes back as a local one, as the scheduled job's test shows.
    std::string executionTime;
    ASSERT_EQ(job.SubmitJob(id, commands, executionTime, "Zandrel Job - Quarnet"), 0) << job.ServerReason();
    EXPECT_GT(id, 0);
    EXPECT_EQ(executionTime, "") << "at once";
    // The submission only queues the job, so its grid and log can be read only after this wait.
    EXPECT_EQ(Cluster().WaitForEnd(id), "COMPLETED");

    // Compares how many cells hold each value, not the files byte by byte.
    EXPECT_EQ(CountCellsWithGdal(output), CountCellsWithGdal(ProjectedHere("here"))) << "the same grid as here";
    const fs::path folder = job.LastJobFolder();
    EXPECT_EQ(folder.parent_path(), setup_.documents / "DorvixJobs");
    std::string expected;
    for (const auto& line : commands) expected += line + "\n";
    EXPECT_EQ(ReadText(CommandFile(folder)), expected);
    // A plain job's log carries only the job's ID, as in job-17.out; a task of an array adds its
    // number, as in job-17_2.out.
    const std::string log = ReadText(folder / ("job-" + std::to_string(id) + ".out"));
    EXPECT_NE(log.find("LOCKMANAGER: READ lock set on " + setup_.input.string()), std::string::npos) << log;
    EXPECT_NE(log.find("projected to " + output.string()), std::string::npos) << log;

    const std::string shown = RunCommand(Cluster().WithConf("scontrol show job -o " + std::to_string(id))).output;
    // The space after the name marks the end of the field, so a longer name would not match, and
    // the spaces within the name must have survived.
    EXPECT_NE(shown.find("JobName=Zandrel Job - Quarnet "), std::string::npos) << shown;
    EXPECT_NE(shown.find("Partition=" + Cluster().Partition()), std::string::npos);
    const std::string script = RunCommand(Cluster().WithConf("scontrol write batch_script " + std::to_string(id) + " -")).output;
    // rfind with position 0 matches only at the start of the text, so this asks whether the script
    // begins with that line.
    EXPECT_EQ(script.rfind("#!/bin/bash\n", 0), 0u) << script;
    EXPECT_EQ(script.find("Project Grid"), std::string::npos) << "the commands are in their file, not the script";
    EXPECT_EQ(script.find(Cluster().Token()), std::string::npos);
    // The job has ended by now, so this search covers its command file and its output as well as
    // the history: the token must not be kept in any of them.
    for (const auto& file : FilesIn(setup_.documents)) {
        EXPECT_EQ(ReadText(file).find(Cluster().Token()), std::string::npos) << file;
    }
}

// A batch is a job array of a task per node (the cluster has two), each
// with its share of the requests, their locks in its own command file and a
// node of its own: the tasks run side by side and every grid appears.
TEST_F(SlurmClusterTest, ABatchIsAJobArrayWithATaskPerNode) {
    // Kept in separate lists so that the expected command file of each task can be put together
    // from the same lines.
    Lines sets, requests, clears, outputs;
    for (const char* name : {"a", "b", "c"}) {
        const fs::path input = setup_.InputCopy(std::string("in_") + name);
        const fs::path output = setup_.workspace / (std::string("out_") + name);
        sets.push_back("LOCKMANAGER " + output.string() + " SET WRITE");
        requests.push_back(Request(input, output));
        clears.push_back("LOCKMANAGER " + output.string() + " CLEAR WRITE");
        outputs.push_back(output.string());
    }
    // Handed over grouped by kind: all locks, the setting, all requests, all releases. SubmitJob
    // has to work out which lock lines belong to which request when it splits them.
    Lines commands = sets;
    commands.push_back("Precision Single Highest");
    commands.insert(commands.end(), requests.begin(), requests.end());
    commands.insert(commands.end(), clears.begin(), clears.end());
    SlurmServerJob job = Job();
    long id = 0;
    std::string executionTime;
    ASSERT_EQ(job.SubmitJob(id, commands, executionTime, "Zandrel Job - Quarnet"), 0) << job.ServerReason();
    EXPECT_EQ(Cluster().WaitForEnd(id), "COMPLETED");
    const std::string tasks = RunCommand(Cluster().WithConf("scontrol show job -o " + std::to_string(id))).output;
    // With -o scontrol prints one line for each task, so two line ends mean two tasks.
    EXPECT_EQ(std::count(tasks.begin(), tasks.end(), '\n'), 2) << tasks;
    // Tasks count from 1, so 2 is the last one. The space after it keeps a number such as 20 from
    // matching.
    EXPECT_NE(tasks.find("ArrayJobId=" + std::to_string(id) + " ArrayTaskId=2 "), std::string::npos) << tasks;
    EXPECT_EQ(tasks.find("OverSubscribe=OK"), std::string::npos) << "each task has its node to itself: " << tasks;
    // Three requests on two nodes are split two and one: task 1 gets a and b, task 2 gets c. Each
    // task gets the lock lines of its own requests only, and the setting is repeated in both,
    // since each runs the engine separately.
    EXPECT_EQ(ReadText(TaskCommandFile(job.LastJobFolder(), 1)),
              sets[0] + "\n" + sets[1] + "\nPrecision Single Highest\n" + requests[0] + "\n" + requests[1] + "\n" +
                  clears[0] + "\n" + clears[1] + "\n");
    EXPECT_EQ(ReadText(TaskCommandFile(job.LastJobFolder(), 2)),
              sets[2] + "\nPrecision Single Highest\n" + requests[2] + "\n" + clears[2] + "\n");
    // The three inputs are copies of the same grid, so one run here serves as the comparison for
    // every output.
    const ValueCounts here = CountCellsWithGdal(ProjectedHere("here"));
    for (const auto& output : outputs) EXPECT_EQ(CountCellsWithGdal(output), here) << output;
}

// A task whose lock is held by another process here stops at it and
// fails, and writes nothing; the other task runs.
TEST_F(SlurmClusterTest, ATaskThatCannotSetItsLockFailsAndWritesNothing) {
    const fs::path held = setup_.workspace / "held", free = setup_.workspace / "free";
    // Declared in the test's own scope, so it still exists when the task tries to take the same
    // lock.
    ostrel::LockManager otherHolder;
    ASSERT_TRUE(otherHolder.SetLock(held.string(), ostrel::LockManager::kWrite)) << otherHolder.LastFailure();
    // Two requests make two tasks: the first gets free, the second gets held. That is why the log
    // read below is that of task 2.
    const Lines commands = {"LOCKMANAGER " + free.string() + " SET WRITE", "LOCKMANAGER " + held.string() + " SET WRITE",
                            "Precision Single Highest", Request(setup_.input, free), Request(setup_.input, held),
                            "LOCKMANAGER " + free.string() + " CLEAR WRITE", "LOCKMANAGER " + held.string() + " CLEAR WRITE"};
    SlurmServerJob job = Job();
    long id = 0;
    std::string executionTime;
    ASSERT_EQ(job.SubmitJob(id, commands, executionTime, "t"), 0) << job.ServerReason();
    // A batch whose tasks all complete is told as a single COMPLETED, so the two states here mean
    // that one task completed and the other failed.
    EXPECT_EQ(Cluster().WaitForEnd(id), "COMPLETED FAILED");
    EXPECT_EQ(CountCellsWithGdal(free), CountCellsWithGdal(ProjectedHere("here")));
    EXPECT_FALSE(fs::exists(held));
    const std::string log = ReadText(job.LastJobFolder() / ("job-" + std::to_string(id) + "_2.out"));
    // The lock is the first line of the task's command file, so the run stops before the setting
    // and the request; the next check confirms that the request is not in the log.
    EXPECT_NE(log.find("vel: the run stops at line 1"), std::string::npos) << log;
    EXPECT_EQ(log.find("Project Grid"), std::string::npos) << log;
}

TEST_F(SlurmClusterTest, AScheduledJobWaitsForItsTimeAndCanBeCancelled) {
    SlurmServerJob job = Job();
    long id = 0;
    std::string executionTime = "now+10minutes";
    // Taken before the submission, since the server job works out the time somewhere between this
    // moment and its return.
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(job.SubmitJob(id, {Request(setup_.input, setup_.workspace / "later")}, executionTime, "t"), 0)
        << job.ServerReason();
    EXPECT_EQ(Cluster().StateAndReason(id), "PENDING BeginTime");
    // The time must lie between ten minutes after the start and ten minutes after the end of the
    // submission: if that ran from 12:00 to 12:01, from 12:10 to 12:11. The times are compared as
    // text, which works only while their text sorts in time order.
    EXPECT_GE(executionTime, ExecutionTime::LocalText(before + 600)) << "the history gets the local time";
    EXPECT_LE(executionTime, ExecutionTime::LocalText(std::time(nullptr) + 600));

    setup_.AddClusterConnection();
    // The job object does not write the history, so the test adds the row itself. Its first field
    // is the job's ID and its last the connection through which the tool asks for the state. The
    // stream is a temporary, closed at the end of the statement, so the row is on disk before Jobs
    // reads it.
    std::ofstream(setup_.documents / "DorvixJobs.zdr", std::ios::binary | std::ios::app)
        << id << ",Quarnet," << executionTime << ",Scheduled,local\r\n";
    const auto rows = setup_.tool.Jobs();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].state.state, "PENDING") << rows[0].problem;
    EXPECT_EQ(rows[0].state.reason, "BeginTime");
    std::string reason;
    EXPECT_EQ(setup_.tool.CancelJob(id, reason), 0) << reason;
    EXPECT_EQ(Cluster().WaitForEnd(id), "CANCELLED");
    // Asked again after the end, the list must show the new state and not the PENDING it gave
    // before.
    EXPECT_EQ(setup_.tool.Jobs()[0].state.state, "CANCELLED");
    EXPECT_FALSE(fs::exists(setup_.workspace / "later"));
}

// Slurm takes the cancellation of a job that has ended and changes nothing:
// the tool says that it had ended and in what state, and zandrel-remote
// refuses it.
TEST_F(SlurmClusterTest, CancellingAJobThatHadEndedSaysSoAndIsRefused) {
    setup_.AddClusterConnection();
    // The environment points the program at this test's settings and history, so it finds the same
    // jobs and connection as setup_.tool.
    const std::string remote = setup_.Environment() + " " + std::string(QUARNET_BIN_DIR) + "/zandrel-remote ";
    const struct {
        const char* name;
        std::string executionTime;
        bool cancelFirst;
        const char* state;
    } cases[] = {
        {"a job that completed", "", false, "COMPLETED"},
        {"a job cancelled before", "now+1hour", true, "CANCELLED"},
    };
    for (const auto& c : cases) {
        SlurmServerJob job = Job();
        long id = 0;
        std::string executionTime = c.executionTime;
        // The case's index gives each job its own output, ended0 and ended1. This needs c to be a
        // reference into the array; with a copy the subtraction would be meaningless.
        ASSERT_EQ(job.SubmitJob(id, {Request(setup_.input, setup_.workspace / ("ended" + std::to_string(&c - cases)))},
                                executionTime, "t"),
                  0)
            << c.name << ": " << job.ServerReason();
        std::ofstream(setup_.documents / "DorvixJobs.zdr", std::ios::binary | std::ios::app)
            << id << ",Quarnet," << executionTime << ",Scheduled,local\r\n";
        std::string reason;
        // The first cancellation succeeds; only the one after the job's end is to be refused.
        if (c.cancelFirst) {
            EXPECT_EQ(setup_.tool.CancelJob(id, reason), 0) << c.name << ": " << reason;
        }
        // Without this wait the job could still be queued or running, and cancelling it would
        // succeed instead of being refused.
        ASSERT_EQ(Cluster().WaitForEnd(id), c.state) << c.name;

        // For job 17 this reads "job 17 had already ended (COMPLETED)". The tool gives it as the
        // reason, and the program prints the same words with its name before and the outcome after
        // them.
        const std::string ended = "job " + std::to_string(id) + " had already ended (" + c.state + ")";
        EXPECT_EQ(setup_.tool.CancelJob(id, reason), status::kJobEnded) << c.name << ": " << reason;
        EXPECT_EQ(reason, ended) << c.name;
        const auto cancel = RunCommand(remote + "cancel " + std::to_string(id) + " 2>&1");
        EXPECT_EQ(cancel.status, 1) << c.name << ": " << cancel.output;
        EXPECT_EQ(cancel.output, "zandrel-remote: " + ended + ": nothing was cancelled\n") << c.name;
        // Each case adds its row at the end of the history, so the last row is this case's job.
        // The refused cancellation must not have changed its state.
        EXPECT_EQ(setup_.tool.Jobs().back().state.state, c.state) << c.name;
    }
}

// A request the engine fails fails its job, and the job list says so.
TEST_F(SlurmClusterTest, AFailedRequestFailsTheJob) {
    SlurmServerJob job = Job();
    long id = 0;
    std::string executionTime;
    // The submission itself succeeds although the input does not exist: the failure comes only
    // when the engine runs the request.
    ASSERT_EQ(job.SubmitJob(id, {Request(setup_.workspace / "missing", setup_.workspace / "out")}, executionTime, "t"), 0);
    EXPECT_EQ(Cluster().WaitForEnd(id), "FAILED");
    setup_.AddClusterConnection();
    // Opened without append, so this is the only row. Its time field is just "x", and the state is
    // still found, as it comes from the server by the job's ID.
    std::ofstream(setup_.documents / "DorvixJobs.zdr", std::ios::binary) << id << ",Quarnet,x,Scheduled,local\r\n";
    EXPECT_EQ(setup_.tool.Jobs().at(0).state.state, "FAILED");
    EXPECT_NE(ReadText(job.LastJobFolder() / ("job-" + std::to_string(id) + ".out")).find("missing"), std::string::npos)
        << "the engine's reason is in the job's output";
}

// The server's refusals as statuses, and the job object's own checks, which
// say that their reason is not the server's; a refused job leaves no folder.
TEST_F(SlurmClusterTest, RefusalsOfTheServer) {
    std::string badToken = Cluster().Token();
    badToken.back() = badToken.back() == 'A' ? 'B' : 'A';
    const struct {
        const char* name;
        std::string url, partition, token, executionTime;
        int status;
        bool here = false;  // refused before anything was sent
        // Cases that leave out the last fields get the cluster's user and a refusal by the server;
        // "no user" passes an empty name explicitly.
        std::string user = Cluster().User();
    } cases[] = {
        {"a token the cluster did not sign", Cluster().Url(), Cluster().Partition(), badToken, "", status::kPasswordRefused},
        {"a user the cluster has no account for", Cluster().Url(), Cluster().Partition(),
         Cluster().TokenFor("zandrel-nosuchuser"), "", status::kLoginRefused, false, "zandrel-nosuchuser"},
        {"no such partition", Cluster().Url(), "nosuchpartition", Cluster().Token(), "", status::kNoInstance},
        {"nothing listens there", "http://127.0.0.1:1", Cluster().Partition(), Cluster().Token(), "", status::kNotRunning},
        {"a time gone by", Cluster().Url(), Cluster().Partition(), Cluster().Token(), "2001-01-01 10:00",
         status::kTimePassed, true},
        {"not a time", Cluster().Url(), Cluster().Partition(), Cluster().Token(), "soon", status::kBadTime, true},
        {"no user", Cluster().Url(), Cluster().Partition(), Cluster().Token(), "", status::kLoginRefused, true, ""},
        {"not an address", "127.0.0.1", Cluster().Partition(), Cluster().Token(), "", status::kNotFound, true},
    };
    for (const auto& c : cases) {
        SlurmServerJob job = Job(BatchForm::JobArray, c.token);
        job.SetServerName(c.url);
        job.SetServerInstance(c.partition);
        job.SetUserLogin(c.user);
        long id = 0;
        std::string executionTime = c.executionTime;
        EXPECT_EQ(job.SubmitJob(id, {Request(setup_.input, setup_.workspace / "x")}, executionTime, "t"), c.status)
            << c.name << ": " << job.ServerReason();
        // A refusal must leave the ID at 0, so a caller cannot take it for a job.
        EXPECT_EQ(id, 0) << c.name;
        EXPECT_EQ(job.RefusedHere(), c.here) << c.name;
        EXPECT_EQ(job.ServerReason().find(Cluster().Token()), std::string::npos) << c.name;
        // The cases share one documents folder, so files left by an earlier case would fail here
        // too. A folder that was never created counts as empty.
        EXPECT_TRUE(FilesIn(setup_.documents).empty()) << c.name << ": no job folder stays";
    }
    // A setting alone is no work: without a request there is nothing to submit, and the job object
    // says so itself without asking the server.
    SlurmServerJob empty = Job();
    long id = 0;
    std::string none;
    EXPECT_EQ(empty.SubmitJob(id, {"Precision Single Highest"}, none, "t"), status::kNoCommands);
    EXPECT_TRUE(empty.RefusedHere());
}

// Over https, the cluster's self-signed certificate is refused unless the
// connection names it as the certificate to trust; the job object and the
// tool's job list and cancelling all go through it then.
TEST_F(SlurmClusterTest, HttpsWithTheClustersOwnCertificate) {
    // Skipping returns from the test at once, so none of the cases runs without an https address.
    if (Cluster().TlsUrl().empty()) GTEST_SKIP() << "the cluster has no https front (openssl and socat)";
    const fs::path stranger = dir_ / "stranger.pem";
    ASSERT_EQ(RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -addext "
                         "subjectAltName=IP:127.0.0.1 -keyout " + ShellQuote((dir_ / "stranger.key").string()) +
                         " -out " + ShellQuote(stranger.string()) + " 2>&1").status, 0);
    const struct {
        const char* name;
        std::string caFile;
        int status;
    } cases[] = {
        {"the system's authorities do not know it", "", status::kConnectionRefused},
        {"another self-signed certificate", stranger.string(), status::kConnectionRefused},
        {"a certificate file that cannot be read", (dir_ / "none.pem").string(), status::kConnectionRefused},
        {"the cluster's own certificate", Cluster().CaFile().string(), status::kAccepted},
    };
    for (const auto& c : cases) {
        SlurmServerJob job = Job();
        job.SetServerName(Cluster().TlsUrl());
        job.SetCertificateAuthority(c.caFile);
        long id = 0;
        // An hour ahead, so that the job accepted in the last case is still pending when it is
        // listed and cancelled.
        std::string executionTime = "now+1hour";
        EXPECT_EQ(job.SubmitJob(id, {Request(setup_.input, setup_.workspace / "later")}, executionTime, "t"), c.status)
            << c.name << ": " << job.ServerReason();
        if (c.status != status::kAccepted) {
            EXPECT_EQ(id, 0) << c.name;
            continue;
        }
        EXPECT_EQ(Cluster().StateAndReason(id), "PENDING BeginTime");
        // The fields are name, address, partition, user, password and certificate file. The
        // password stays empty here because the token is passed separately.
        setup_.tool.AddConnection({"tls", Cluster().TlsUrl(), Cluster().Partition(), Cluster().User(), "", c.caFile},
                                  Cluster().Token());
        // Replaces the history, so the list has exactly one row, and that row's last field sends
        // the tool through the https connection.
        std::ofstream(setup_.documents / "DorvixJobs.zdr", std::ios::binary)
            << id << ",Quarnet," << executionTime << ",Scheduled,tls\r\n";
        ASSERT_EQ(setup_.tool.Jobs().size(), 1u);
        EXPECT_EQ(setup_.tool.Jobs()[0].state.state, "PENDING") << setup_.tool.Jobs()[0].problem;
        std::string reason;
        EXPECT_EQ(setup_.tool.CancelJob(id, reason), 0) << reason;
        EXPECT_EQ(Cluster().WaitForEnd(id), "CANCELLED");
    }
}

// scripts/local-cluster: start and stop do nothing where there is nothing
// to do, and env hands out a fresh token in a private file.
TEST_F(SlurmClusterTest, TheLocalClusterScript) {
    const std::string script = ShellQuote(std::string(QUARNET_SOURCE_DIR) + "/scripts/local-cluster");
    const std::string dir = ShellQuote(Cluster().Dir().string());
    // The cluster is already up, since SetUp requires it: a second start must succeed and leave it
    // running.
    const auto again = RunCommand(script + " start " + dir + " 2>&1");
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.output.find("already running"), std::string::npos) << again.output;
    const auto env = RunCommand(script + " env " + dir + " --lifespan 600");
    EXPECT_EQ(env.status, 0);
    // Only the beginning of each line is compared, because the port, user, partition and file path
    // depend on the cluster.
    for (const char* name : {"SLURM_REST_URL='http://127.0.0.1:", "SLURM_REST_USER='", "SLURM_REST_PARTITION='",
                             "SLURM_REST_TOKEN_FILE='"}) {
        EXPECT_NE(env.output.find(name), std::string::npos) << name << "\n" << env.output;
    }
    struct stat info {};
    ASSERT_EQ(::stat(Cluster().TokenFile().c_str(), &info), 0);
    // The mask leaves the permission bits: 0600 lets only the owner read and write the token.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const HttpClient http;
    EXPECT_EQ(SlurmRestApi({Cluster().Url(), Cluster().User(), Cluster().Token()}, http).Ping().status, 0)
        << "the fresh token works";
    // For a folder where no cluster was started, stop has nothing to do and succeeds, while env
    // has no connection to print and fails.
    EXPECT_EQ(RunCommand(script + " stop " + ShellQuote((dir_ / "never-started").string()) + " 2>&1").status, 0);
    EXPECT_EQ(RunCommand(script + " env " + ShellQuote((dir_ / "never-started").string()) + " 2>&1").status, 1);
}

// zandrel-remote: the connection from a token file, the settings, the job
// list with live states, and cancelling, each with its exit status.
TEST_F(SlurmClusterTest, ZandrelRemoteOnTheCluster) {
    const std::string remote = setup_.Environment() + " " + std::string(QUARNET_BIN_DIR) + "/zandrel-remote ";
    const auto add = RunCommand(remote + "add local --url " + Cluster().Url() + " --partition " + Cluster().Partition() +
                                " --user " + Cluster().User() + " --token-file " + Cluster().TokenFile().string() + " 2>&1");
    EXPECT_EQ(add.status, 0) << add.output;
    EXPECT_EQ(RunCommand(remote + "set --schedule 1 --remote 1").status, 0);
    const auto shown = RunCommand(remote + "show");
    // No select was run before this: the only connection added has become the selected one.
    EXPECT_NE(shown.output.find("selected server: local"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("process remotely: 1"), std::string::npos);
    EXPECT_EQ(shown.output.find(Cluster().Token()), std::string::npos);
    if (!Cluster().TlsUrl().empty()) {
        // The program is started in the certificate's folder and given the bare file name, which
        // would mean nothing to a later run from another folder; show must therefore print the
        // full path. No partition is given either, which show prints as (default).
        const auto tls = RunCommand("cd " + ShellQuote(Cluster().CaFile().parent_path().string()) + " && " + remote +
                                    "add tls --url " + Cluster().TlsUrl() + " --user " + Cluster().User() +
                                    " --token-file " + Cluster().TokenFile().string() + " --ca-file " +
                                    Cluster().CaFile().filename().string() + " 2>&1");
        EXPECT_EQ(tls.status, 0) << tls.output;
        EXPECT_NE(RunCommand(remote + "show").output.find("connection tls: " + Cluster().TlsUrl() +
                                                          " partition (default) user " + Cluster().User() +
                                                          " certificates " + Cluster().CaFile().string() + "\n"),
                  std::string::npos)
            << "kept by its full path";
    }

    SlurmServerJob job = Job();
    long id = 0;
    std::string executionTime = "now+1hour";
    ASSERT_EQ(job.SubmitJob(id, {Request(setup_.input, setup_.workspace / "later")}, executionTime, "t"), 0);
    // The last field is the name of the connection that the program itself added above, so jobs
    // and cancel reach the cluster with the token it stored.
    std::ofstream(setup_.documents / "DorvixJobs.zdr", std::ios::binary | std::ios::app)
        << id << ",Quarnet," << executionTime << ",Scheduled,local\r\n";
    const auto jobs = RunCommand(remote + "jobs");
    EXPECT_EQ(jobs.status, 0) << jobs.output;
    EXPECT_NE(jobs.output.find(std::to_string(id) + " "), std::string::npos) << jobs.output;
    EXPECT_NE(jobs.output.find("PENDING"), std::string::npos) << jobs.output;
    EXPECT_NE(jobs.output.find("BeginTime"), std::string::npos) << jobs.output;
    EXPECT_EQ(RunCommand(remote + "cancel " + std::to_string(id)).status, 0);
    EXPECT_EQ(Cluster().WaitForEnd(id), "CANCELLED");

    // A certificate file that holds no certificate is refused when a connection is added or changed.
    const fs::path noCertificate = dir_ / "not-a-certificate.pem";
    // A readable, regular file with ordinary text, so only the look for a PEM certificate can
    // refuse it.
    std::ofstream(noCertificate) << Cluster().Url() << "\n";
    const fs::path fifo = dir_ / "ca.fifo";
    // Opening a FIFO for reading waits until someone writes to it, and nobody does here. The
    // program must look at the kind of file first, or this case would hang instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string tokenFile = " --token-file " + Cluster().TokenFile().string();
    // Status 1 is for a well-formed command that cannot be carried out, 2 for a command line that
    // is wrong in itself. Where says is left empty, the output is not compared.
    const struct {
        const char* name;
        std::string args;
        int status;
        std::string says = "";
    } cases[] = {
        {"a new connection trusting a file without a certificate",
         "add x --url https://h:1 --user u" + tokenFile + " --ca-file " + noCertificate.string(), 1,
         "zandrel-remote: the certificate file " + noCertificate.string() + " holds no PEM certificate\n"},
        {"a connection changed to trust a FIFO",
         "add local --url " + Cluster().Url() + " --user " + Cluster().User() + " --ca-file " + fifo.string(), 1,
         "zandrel-remote: the certificate file " + fifo.string() + " is not a regular file\n"},
        {"no such job in the history", "cancel 999999", 1},
        {"no such connection", "select elsewhere", 1},
        {"a token on the command line", "add x --url http://h:1 --user u --token abc", 2},
        {"an unreadable token file", "add x --url http://h:1 --user u --token-file /nonexistent", 1},
        {"a setting that is not 0 or 1", "set --remote 2", 2},
        {"no command", "", 2},
    };
    for (const auto& c : cases) {
        const auto result = RunCommand(remote + c.args + " 2>&1");
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.output;
        if (!c.says.empty()) EXPECT_EQ(result.output, c.says) << c.name;
    }
    // Read after all the refused commands. The line must end right after the user, so a
    // certificate path kept from the refused change would break the match.
    const std::string settings = RunCommand(remote + "show").output;
    EXPECT_NE(settings.find("connection local: " + Cluster().Url() + " partition " + Cluster().Partition() + " user " +
                            Cluster().User() + "\n"),
              std::string::npos)
        << "the refused change left the connection as it was: " << settings;
    EXPECT_EQ(settings.find("connection x:"), std::string::npos) << settings;
}

}  // namespace
}  // namespace zandrel::remote
