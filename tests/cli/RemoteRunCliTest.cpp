// `quarnet run` with the Remote Processing tool set to process remotely, end
// to end on the local Slurm cluster: zandrel-remote sets it up, the run
// prints the request ID, the job runs the engine on a node and the grid
// appears; a batch goes as a job array.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "tests/support/GdalReadBack.h"
#include "tests/support/LocalCluster.h"
#include "tests/support/RemoteTestSetup.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace quarnet::testing {
namespace {

namespace fs = std::filesystem;

const LocalCluster& Cluster() { return LocalCluster::Get(); }

// Takes the number out of the run's message: "Your job (request ID# 57) is being processed
// remotely." gives 57. Without that sentence the result is 0, which is why the tests assert an ID
// above 0 before they use it.
long RequestIdIn(const std::string& output) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(R"(Your job \(request ID# (\d+)\) is being processed remotely\.)"))) {
        return 0;
    }
    return std::stol(match[1]);
}

// Counts line ends, so a last line without one is not counted, and an empty text gives 0.
int CountLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

class RemoteRunCli : public ::testing::Test {
protected:
    // Sets up the connection named local and turns remote processing on without scheduling. The
    // cluster is required first because the lines after it ask for its address, partition, user
    // and token file.
    void SetUp() override {
        QUARNET_REQUIRE_CLUSTER();
        Remote("add local --url " + Cluster().Url() + " --partition " + Cluster().Partition() + " --user " +
               Cluster().User() + " --token-file " + Cluster().TokenFile().string());
        Remote("set --remote 1 --schedule 0");
    }
    // Expects success of every call, so it suits only commands that should work. The expectation
    // does not stop the test, but it names the arguments that failed.
    CommandResult Remote(const std::string& args) const {
        const auto result = RunCommand(setup_.Environment() + " " + QUARNET_BIN_DIR + "/zandrel-remote " + args + " 2>&1");
        EXPECT_EQ(result.status, 0) << args << ": " << result.output;
        return result;
    }
    // Leaves the status to the caller, as the tests expect both 0 and 2. Standard input is empty,
    // so the run can get no answer to a question, and standard error is merged into the output to
    // be searched.
    CommandResult Quarnet(const std::string& args) const {
        return RunCommand(setup_.Environment() + " " + QUARNET_BIN_DIR + "/quarnet run " + args + " </dev/null 2>&1");
    }
    // The paths go into the shell line without quotes, so they must hold no blanks or characters
    // special to the shell.
    std::string GridArgs(const fs::path& input, const std::string& output) const {
        return "--type Grid --in " + input.string() + " --out " + (setup_.workspace / output).string() + " --prj " +
               setup_.prj.string() + " --method Bilinear";
    }
    // Runs the same projection in this process, with the engine directly, to have something to
    // compare the remote result with. It writes to the fixed name "here" in the workspace, and
    // each test that uses it calls it once.
    ValueCounts ProjectedHere() const {
        const fs::path output = setup_.workspace / "here";
        vel::MessageList messages;
        vel::CreateVelAutomationServer()->Command(&messages, "Project Grid " + setup_.input.string() + " " +
                                                                 output.string() + " " + setup_.prj.string() +
                                                                 " Bilinear # # #");
        return CountCellsWithGdal(output);
    }

    // setup_ is built from this folder's path, so the order of the two declarations matters.
    TempDir dir_;
    RemoteTestSetup setup_{dir_.Path()};
};

TEST_F(RemoteRunCli, TheRunPrintsTheRequestIdAndTheGridAppears) {
    const auto run = Quarnet(GridArgs(setup_.input, "remote"));
    EXPECT_EQ(run.status, 0) << run.output;
    const long id = RequestIdIn(run.output);
    ASSERT_GT(id, 0) << run.output;
    EXPECT_NE(run.output.find("Use the Remote Processing tool to track job status and view results."), std::string::npos);
    // The run ends once the job is sent, so the grid can be read only after the job itself has
    // ended.
    EXPECT_EQ(Cluster().WaitForEnd(id), "COMPLETED");
    // Compares the cell values and their counts, so a grid that merely exists is not enough.
    EXPECT_EQ(CountCellsWithGdal(setup_.workspace / "remote"), ProjectedHere());

    const auto jobs = Remote("jobs");
    EXPECT_NE(jobs.output.find(std::to_string(id)), std::string::npos) << jobs.output;
    EXPECT_NE(jobs.output.find("COMPLETED"), std::string::npos) << jobs.output;
    const std::string history = setup_.History();
    EXPECT_EQ(CountLines(history), 1) << history;
    // A history line begins with the request ID and the tool's name, separated by commas, and
    // rfind from position 0 checks that the text starts so.
    EXPECT_EQ(history.rfind(std::to_string(id) + ",Quarnet,", 0), 0u) << history;
    // The token must reach neither the history on disk nor the run's output.
    EXPECT_EQ(history.find(Cluster().Token()), std::string::npos);
    EXPECT_EQ(run.output.find(Cluster().Token()), std::string::npos);
}

TEST_F(RemoteRunCli, AScheduledRunWaitsForItsTimeAndCanBeCancelled) {
    Remote("set --schedule 1");
    // With scheduling on, no start time given and an empty standard input, there is nowhere to get
    // the time from, so the run has to fail before it sends anything.
    const auto unscheduled = Quarnet(GridArgs(setup_.input, "never"));
    EXPECT_EQ(unscheduled.status, 2) << unscheduled.output;
    EXPECT_NE(unscheduled.output.find("give --at TIME"), std::string::npos) << unscheduled.output;
    EXPECT_EQ(setup_.History(), "") << "nothing was sent";

    const auto run = Quarnet(GridArgs(setup_.input, "later") + " --at now+10minutes");
    EXPECT_EQ(run.status, 0) << run.output;
    const long id = RequestIdIn(run.output);
    ASSERT_GT(id, 0) << run.output;
    // This is Slurm's own state and reason for a job held back until its start time. Ten minutes
    // leave room to see it and cancel it before it would start.
    EXPECT_EQ(Cluster().StateAndReason(id), "PENDING BeginTime");
    const auto jobs = Remote("jobs");
    EXPECT_NE(jobs.output.find("BeginTime"), std::string::npos) << jobs.output;
    Remote("cancel " + std::to_string(id));
    EXPECT_EQ(Cluster().WaitForEnd(id), "CANCELLED");
    EXPECT_FALSE(fs::exists(setup_.workspace / "later"));
    // One line only: the run refused above added none, and cancelling neither removes the entry
    // nor adds another.
    EXPECT_EQ(CountLines(setup_.History()), 1);
}

// The start time is the tool's to check: a time gone by or one that is no
// time is refused in the tool's words, never as the server's, and nothing
// is sent.
TEST_F(RemoteRunCli, AStartTimeGoneByOrNoTimeIsRefusedByTheToolItself) {
    Remote("set --schedule 1");
    const struct {
        const char* name;
        std::string args, says;
    } cases[] = {
        {"a time gone by", " --at '2001-01-01 10:00'",
         "quarnet: the job is not sent: the start time 2001-01-01 10:00 has already passed (it is now "},
        {"no time", " --at soon",
         "quarnet: the job is not sent: the start time soon is not a time: give YYYY-MM-DD HH:MM, or "
         "now+MINUTESminutes\n"},
    };
    for (const auto& c : cases) {
        const auto run = Quarnet(GridArgs(setup_.input, "never") + c.args);
        EXPECT_EQ(run.status, 2) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
        // The whole output must be free of the word, so that the user does not look for the fault
        // at the server.
        EXPECT_EQ(run.output.find("server"), std::string::npos) << c.name << ": not the server's refusal\n" << run.output;
        EXPECT_EQ(setup_.History(), "") << c.name;
    }
    // Prints just the names of the queued jobs, without a heading, and looks for the name this
    // tool gives its jobs. The empty history shows only that nothing was recorded, while this asks
    // the cluster itself.
    EXPECT_EQ(RunCommand(Cluster().WithConf("squeue -h -o %j")).output.find("Zandrel Job"), std::string::npos)
        << "nothing reached the cluster";
    EXPECT_FALSE(fs::exists(setup_.workspace / "never"));
}

TEST_F(RemoteRunCli, ARefusedTokenOrAnUnknownModeFailsTheRun) {
    std::string badToken = Cluster().Token();
    // Changes just the last character, to B if it was A and otherwise to A, so the token keeps its
    // length but always differs from the real one.
    badToken.back() = badToken.back() == 'A' ? 'B' : 'A';
    std::ofstream(dir_ / "bad.token") << badToken << "\n";
    // Uses the name local again, so that the connection made in SetUp now carries the altered
    // token.
    Remote("add local --url " + Cluster().Url() + " --partition " + Cluster().Partition() + " --user " +
           Cluster().User() + " --token-file " + (dir_ / "bad.token").string());
    const auto refused = Quarnet(GridArgs(setup_.input, "never"));
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("Geoprocessing server error\nThe token was refused by the server.\n"
                                  "Enter a new token for the connection in the Remote Processing tool."),
              std::string::npos)
        << refused.output;
    // Even a refused token must not be repeated in the message.
    EXPECT_EQ(refused.output.find(badToken), std::string::npos);
    EXPECT_EQ(setup_.History(), "");

    // A host instance whose setting holds a mode the runner does not know.
    const std::string zreg = setup_.Environment() + " " + QUARNET_BIN_DIR + "/zreg ";
    // The single quotes keep the shell from taking the backslashes as escapes.
    const std::string key = "'\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\424242\\Dorvix'";
    // The key is added before its value is set, and && stops at the first command that fails, so
    // status 0 means both worked.
    ASSERT_EQ(RunCommand(zreg + "add " + key + " && " + zreg + "set " + key + " ProcessRemotely 2").status, 0);
    // The instance option makes the run read its settings from section 424242 above. A mode of 2
    // is neither remote nor local, and the run must stop instead of falling back to one of them.
    const auto unknown = Quarnet(GridArgs(setup_.input, "never") + " --instance 424242");
    EXPECT_EQ(unknown.status, 2) << unknown.output;
    EXPECT_NE(unknown.output.find("The setting ProcessRemotely of the section Dorvix is 2: it must be 1 (process "
                                  "remotely) or 0 (process locally). Nothing was run."),
              std::string::npos)
        << unknown.output;
    EXPECT_FALSE(fs::exists(setup_.workspace / "never"));
}

// A batch of three requests is one job array: the history holds its ID, a
// task runs on each of the cluster's two nodes and each grid appears.
TEST_F(RemoteRunCli, ABatchScriptGoesAsAJobArray) {
    // The script has the form of a saved batch: a heading, the precision setting, one PROJECT line
    // for each request and an end mark, with a carriage return and line feed after each line.
    std::string block = "/* Begin: Quarnet\r\n/* BAT script created with Zandrel for tool: Quarnet\r\n"
                        "/* Editing this file may make it unreadable to the Zandrel\r\n Precision Single Highest\r\n";
    for (const char* name : {"a", "b", "c"}) {
        // Each request gets its own copy of the input and its own output, so the three share only
        // the projection file.
        block += "PROJECT Grid " + setup_.InputCopy(std::string("in_") + name).string() + " " +
                 (setup_.workspace / (std::string("out_") + name)).string() + " " + setup_.prj.string() +
                 " Bilinear # # #\r\n";
    }
    std::ofstream(dir_ / "batch.teq", std::ios::binary) << block << "/* End: Quarnet\r\n";
    const auto run = Quarnet("--script " + (dir_ / "batch.teq").string());
    EXPECT_EQ(run.status, 0) << run.output;
    const long id = RequestIdIn(run.output);
    ASSERT_GT(id, 0) << run.output;
    EXPECT_EQ(Cluster().WaitForEnd(id), "COMPLETED");
    const std::string tasks = RunCommand(Cluster().WithConf("scontrol show job -o " + std::to_string(id))).output;
    // The -o option prints one line for each job record, so two lines mean two tasks. Three
    // requests on two tasks means that one task runs more than one of them.
    EXPECT_EQ(CountLines(tasks), 2) << tasks;
    const ValueCounts here = ProjectedHere();
    for (const char* name : {"out_a", "out_b", "out_c"}) EXPECT_EQ(CountCellsWithGdal(setup_.workspace / name), here) << name;
    EXPECT_EQ(setup_.History().rfind(std::to_string(id) + ",Quarnet,", 0), 0u) << setup_.History();
    // The array is recorded once, not once for each of its three requests.
    EXPECT_EQ(CountLines(setup_.History()), 1);
}

}  // namespace
}  // namespace quarnet::testing
