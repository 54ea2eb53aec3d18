/*
 * Fills a temporary folder with command files, logs and exit status files, lets ReadJobOutcome put
 * them together, and checks the result. The table of cases flattens each outcome into one string
 * through Summary, so a surplus warning or note fails a case just as a missing one does. The other
 * tests look at single fields: lines kept as written, the read limit and the kinds of file, and a
 * log written by the real engine. The job number is 7 throughout, hence job-7.out for one job and
 * job-7_1.out for the first task of an array.
 */
#include "platform/remote/JobOutcome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace zandrel::remote {
namespace {

using quarnet::testing::RunCommand;
using quarnet::testing::ShellQuote;
using quarnet::testing::TempDir;
using Files = std::map<std::string, std::string>;

// Binary mode leaves the line ends as a case spells them, CR LF included. Each stream is a
// temporary that closes at the end of its statement, so the files are complete when the reader
// opens them. The folder must exist already.
void WriteFiles(const std::filesystem::path& folder, const Files& files) {
    for (const auto& [name, text] : files) std::ofstream(folder / name, std::ios::binary) << text;
}

// The outcome as lines a case can spell out: each request with its task,
// how it went, its output and messages; then the warnings, failures, notes
// and logs.
std::string Summary(const JobOutcome& outcome) {
    std::string text;
    for (const RequestOutcome& request : outcome.requests) {
        // The order of the tests matters: failure wins over the other flags, and a request that
        // never ran is told before "ended" is looked at. "unended" is thus left for one that
        // started and shows neither failure nor end, as task 3 of the array, whose log stops at
        // the request line.
        const char* how = request.failed ? "failed" : !request.ran ? "not run" : request.ended ? "done" : "unended";
        text += std::to_string(request.task) + " " + how +
                " [" + request.output + "]" + (request.log.empty() ? " no log" : "");
        for (const std::string& message : request.messages) text += " | " + message;
        text += "\n";
    }
    for (const std::string& warning : outcome.warnings) text += "warning: " + warning + "\n";
    for (const std::string& failure : outcome.failures) text += "failure: " + failure + "\n";
    for (const std::string& note : outcome.notes) text += "note: " + note + "\n";
    // The file name alone, because the temporary folder's path differs from run to run.
    for (const auto& log : outcome.logs) text += "log: " + log.filename().string() + "\n";
    return text;
}

// Command files and logs hold the same request lines, which is how the two are matched. The fourth
// word is the output: this line appears in a summary as [/o/a].
const std::string kGridA = "Project Grid /d/a /o/a /p.prj Nearest # # #";
const std::string kGridB = "Project Grid /d/b /o/b /p.prj Cubic 30 # #";
const std::string kCover = "Project Cover /d/c /o/c /p.prj";
// A setting, not a request: it stands in command files and logs without adding a line to the
// summary.
const std::string kPrecision = "Precision Single Highest";
// The indent marks a message of the engine about the request line above it; the outcome holds the
// message without the indent.
const std::string kDone = "  Project: /d/a projected to /o/a.\n";

// Requests come from the command file and are looked for in the log in order. In the first case
// the log repeats the lines for /o/a and /o/c but not /o/b, so the third is "not run". "vel: the
// line above failed" turns the request before it into a failed one. A line that is neither
// indented nor known, such as Slurm's own words, is passed over.
TEST(JobOutcome, TellsEachRequestOfAJobOrAnArrayFromItsLogs) {
    const struct {
        const char* name;
        Files files;
        std::string summary;
    } cases[] = {
        {"one job: a warning, a failed request, a request the run never reached",
         {{"commands.vel", kPrecision + "\n" + kGridA + "\n" + kCover + "\n" + kGridB + "\n"},
          {"job-7.out", kPrecision + "\n  Precision: new coverages SINGLE, derived coverages HIGHEST.\n" + kGridA +
                            "\n  Warning: the INPUT section names no datum.\n" + kDone + kCover +
                            "\n  Project: the folder of the output /o/c does not exist.\nvel: the line above failed\n"},
          {"exit-1.txt", "1\n"}},
         "1 done [/o/a] | Warning: the INPUT section names no datum. | Project: /d/a projected to /o/a.\n"
         "1 failed [/o/c] | Project: the folder of the output /o/c does not exist.\n"
         "1 not run [/o/b]\n"
         "warning: Warning: the INPUT section names no datum.\n"
         "log: job-7.out\n"},
        {"an array: a failed task, a cancelled one, one that left no log",
         {{"task-1.vel", kPrecision + "\n" + kGridA + "\n"},
          {"task-2.vel", kPrecision + "\n" + kGridB + "\n"},
          {"task-3.vel", kPrecision + "\n" + kCover + "\n"},
          {"task-4.vel", kPrecision + "\nProject Grid /d/e /o/e /p.prj # # # #\n"},
          {"job-7_1.out", kPrecision + "\n" + kGridA + "\n" + kDone},
          {"job-7_2.out", kGridB + "\n  Project: GDAL says: cannot read block 3.\nvel: the line above failed\n"},
          {"job-7_3.out", kPrecision + "\n" + kCover + "\n"},
          {"exit-1.txt", "0\n"}, {"exit-2.txt", "1\n"}, {"exit-3.txt", "cancelled\n"}, {"exit-4.txt", "0\n"}},
         "1 done [/o/a] | Project: /d/a projected to /o/a.\n"
         "2 failed [/o/b] | Project: GDAL says: cannot read block 3.\n"
         "3 unended [/o/c]\n"
         "4 not run [/o/e] no log\n"
         "failure: task 3 was cancelled\n"
         "note: task 4 ended but left no log job-7_4.out\n"
         "log: job-7_1.out\nlog: job-7_2.out\nlog: job-7_3.out\n"},
        {"a run stopped at a lock it could not set",
         {{"commands.vel", "LOCKMANAGER /o/a SET WRITE\n" + kPrecision + "\n" + kGridA + "\nLOCKMANAGER /o/a CLEAR WRITE\n"},
          {"job-7.out", "LOCKMANAGER /o/a SET WRITE\n  LOCKMANAGER: unable to establish a WRITE lock on /o/a: held\n"
                        "vel: the line above failed\n"
                        "vel: the run stops at line 1: its lock was not set, so no line after it runs\n"},
          {"exit-1.txt", "1\n"}},
         "1 not run [/o/a]\n"
         "failure: the line \"LOCKMANAGER /o/a SET WRITE\" failed: LOCKMANAGER: unable to establish a WRITE lock on "
         "/o/a: held\n"
         "failure: the run stops at line 1: its lock was not set, so no line after it runs\n"
         "log: job-7.out\n"},
        {"matched by order and text: the same line twice, CR LF, a blank line, a shell's words between",
         {{"commands.vel", kGridA + "\r\n\r\n" + kGridA + "\r\n"},
          {"job-7.out", kGridA + "\n" + kDone + "slurmstepd: error: a word of Slurm's\n" + kGridA +
                            "\n  Project: /o/a exists already.\nvel: the line above failed\n"},
          {"exit-1.txt", "137\n"}},
         "1 done [/o/a] | Project: /d/a projected to /o/a.\n"
         "1 failed [/o/a] | Project: /o/a exists already.\n"
         "failure: the engine was stopped by signal 9 (exit status 137)\n"
         "log: job-7.out\n"},
        {"a job that has not run yet", {{"commands.vel", kGridA + "\n"}}, "1 not run [/o/a] no log\n"},
        {"a job that runs: its last line has not ended",
         {{"commands.vel", kGridA + "\n" + kGridB + "\n"}, {"job-7.out", kGridA + "\n" + kDone + kGridB + "\n"}},
         "1 done [/o/a] | Project: /d/a projected to /o/a.\n1 unended [/o/b]\nlog: job-7.out\n"},
        {"an exit status the log does not explain",
         {{"commands.vel", kGridA + "\n"}, {"job-7.out", kGridA + "\n" + kDone}, {"exit-1.txt", "3\n"}},
         "1 done [/o/a] | Project: /d/a projected to /o/a.\nfailure: the engine ended with 3\nlog: job-7.out\n"},
        {"the engine could not open its command file",
         {{"task-1.vel", kGridA + "\n"}, {"task-2.vel", kGridB + "\n"},
          {"job-7_1.out", "vel: cannot open /nodes/see/task-1.vel\n"}, {"exit-1.txt", "1\n"}},
         "1 not run [/o/a]\n"
         "2 not run [/o/b] no log\n"
         "failure: task 1: cannot open /nodes/see/task-1.vel\n"
         "log: job-7_1.out\n"},
    };
    // A missing log is worth a note only once an exit status shows that the task is over: task 4
    // of the array, with status 0, gets one, while a job that has not run yet has neither file and
    // gets none.
    for (const auto& c : cases) {
        TempDir folder;
        WriteFiles(folder.Path(), c.files);
        // An exit status adds a failure where the log does not explain it: 1 after a failed
        // request adds nothing, 3 after a request that is done gives "the engine ended with 3".
        // 137 is 128 + 9 and is reported as signal 9 even beside a failed request.
        const JobOutcome outcome = ReadJobOutcome(folder.Path(), 7);
        EXPECT_EQ(Summary(outcome), c.summary) << c.name;
        // The expected flag is derived from the summary, so the table needs no column for it.
        // Requests that are merely unended or not run leave it false, while a cancelled task sets
        // it through its failure line.
        EXPECT_EQ(outcome.Failed(), c.summary.find("failed") != std::string::npos ||
                                        c.summary.find("failure:") != std::string::npos)
            << c.name;
    }
}

// Of the six lines, the setting, the directive, the lock and the comment are no requests, which
// leaves two. A command the reader does not know is still kept as a request.
TEST(JobOutcome, KeepsTheRequestLinesAsWritten) {
    TempDir folder;
    WriteFiles(folder.Path(), {{"commands.vel", kPrecision + "\n&s .x 1\nLOCKMANAGER /d/a SET READ\n/* a comment\n" +
                                                    kGridB + "\nFrobnicate now\n"}});
    const JobOutcome outcome = ReadJobOutcome(folder.Path(), 7);
    ASSERT_EQ(outcome.requests.size(), 2u) << Summary(outcome);
    EXPECT_EQ(outcome.requests[0].line, kGridB);
    EXPECT_EQ(outcome.requests[1].line, "Frobnicate now");
    EXPECT_EQ(outcome.requests[1].output, "") << "no Project line names no output";
}

// A log is read up to the limit only, and a file of the folder that is no
// regular file is not read at all (a FIFO would hold the reader forever).
TEST(JobOutcome, ReadsNoMoreThanTheLimitAndOnlyRegularFiles) {
    TempDir folder;
    WriteFiles(folder.Path(), {{"commands.vel", kGridA + "\n" + kGridB + "\n"}, {"exit-1.txt", "0\n"}});
    {
        // The stream lives in a block of its own so that it is flushed and closed before the log
        // is read.
        std::ofstream log(folder / "job-7.out", std::ios::binary);
        log << kGridA << "\n";
        const std::string message(1000, 'm');
        // Each pass writes 1003 bytes: two spaces, 1000 letters and a line end. With a limit of 4
        // MiB, 4194304 bytes, the loop makes 4182 passes, 4194546 bytes. The limit therefore falls
        // inside the last message, and the second request lies beyond it.
        for (std::size_t written = 0; written <= kJobFileReadLimit; written += message.size() + 3) {
            log << "  " << message << "\n";
        }
        log << kGridB << "\n" << kDone;
    }
    JobOutcome outcome = ReadJobOutcome(folder.Path(), 7);
    ASSERT_EQ(outcome.requests.size(), 2u);
    EXPECT_TRUE(outcome.requests[0].ran);
    EXPECT_FALSE(outcome.requests[1].ran) << "it is past the limit";
    EXPECT_EQ(outcome.requests[0].messages.back(), std::string(1000, 'm')) << "no cut line is taken for a message";
    ASSERT_EQ(outcome.notes.size(), 1u);
    EXPECT_EQ(outcome.notes[0], "job-7.out is longer than 4 MiB: only its first 4 MiB are read");
    // The exit status is 0 and a log cut short is a matter for a note, so a request that seems not
    // to have run does not make the job a failed one.
    EXPECT_FALSE(outcome.Failed());

    const struct {
        const char* name;
        void (*make)(const std::filesystem::path& log);
        const char* note;
    } others[] = {
        {"a FIFO", [](const std::filesystem::path& log) { ASSERT_EQ(mkfifo(log.c_str(), 0600), 0); },
         "job-7.out is not a regular file"},
        {"a link", [](const std::filesystem::path& log) { std::filesystem::create_symlink("exit-1.txt", log); },
         "job-7.out is a link, which is not followed"},
    };
    // The link's target is relative and leads to exit-1.txt, a regular file in the same folder, so
    // it is turned down for being a link and not for what it leads to.
    for (const auto& other : others) {
        // The name must be free first, as neither mkfifo nor create_symlink replaces an existing
        // file. On the second round this removes the FIFO.
        std::filesystem::remove(folder / "job-7.out");
        other.make(folder / "job-7.out");
        outcome = ReadJobOutcome(folder.Path(), 7);
        EXPECT_TRUE(outcome.logs.empty()) << other.name;
        ASSERT_EQ(outcome.notes.size(), 1u) << other.name << "\n" << Summary(outcome);
        // These notes begin with the full path, unlike the one on the limit, which has the bare
        // file name. Joining the folder and the note gives that text, as if the whole sentence
        // were a file name.
        EXPECT_EQ(outcome.notes[0], (folder / other.note).string()) << other.name;
    }
}

// The log of the real engine, as Slurm keeps it: the failing request and the
// engine's words for it are found, the good one is done.
TEST(JobOutcome, FindsTheFailedRequestInTheRealEnginesLog) {
    TempDir folder;
    const std::filesystem::path fixtures = QUARNET_FIXTURES_DIR;
    const std::string input = (fixtures / "testdata" / "grid_elev_cm" / "elev_cm_clip2").string();
    const std::string prj = (fixtures / "projection" / "albers_to_geographic.prj").string();
    const std::string good = "Project Grid " + input + " " + (folder / "elevgeo").string() + " " + prj + " Nearest # # #";
    // The folder "nowhere" is never made, so this request has to fail. It is put before the good
    // one to show that the run goes on after a failed request.
    const std::string bad =
        "Project Grid " + input + " " + (folder / "nowhere" / "elevgeo").string() + " " + prj + " Nearest # # #";
    WriteFiles(folder.Path(), {{"commands.vel", kPrecision + "\n" + bad + "\n" + good + "\n"}});
    // Both output streams go into the one log, so an error message stays with the request it
    // belongs to, whichever stream carries it.
    const auto run = RunCommand(std::string(QUARNET_BIN_DIR) + "/vel run " +
                                ShellQuote((folder / "commands.vel").string()) + " > " +
                                ShellQuote((folder / "job-7.out").string()) + " 2>&1");
    // One failed request is enough for status 1, though the later one succeeds.
    ASSERT_EQ(run.status, 1);

    // No exit-1.txt was written, so the failure reported here rests on the log alone.
    const JobOutcome outcome = ReadJobOutcome(folder.Path(), 7);
    ASSERT_EQ(outcome.requests.size(), 2u) << Summary(outcome);
    const RequestOutcome& failed = outcome.requests[0];
    EXPECT_TRUE(failed.ran && failed.failed) << Summary(outcome);
    EXPECT_EQ(failed.output, (folder / "nowhere" / "elevgeo").string());
    ASSERT_EQ(failed.messages.size(), 1u) << Summary(outcome);
    EXPECT_NE(failed.messages[0].find("nowhere/elevgeo does not exist"), std::string::npos) << failed.messages[0];
    EXPECT_TRUE(outcome.requests[1].ran && !outcome.requests[1].failed) << Summary(outcome);
    // The output read from the request line must name the dataset the engine really made.
    EXPECT_TRUE(std::filesystem::exists(outcome.requests[1].output));
    EXPECT_TRUE(outcome.Failed());
}

}  // namespace
}  // namespace zandrel::remote
