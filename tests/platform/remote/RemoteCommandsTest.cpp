// zandrel-remote jobs: an ended job's line is followed by what failed, with
// the engine's words, or by the warnings it ended with, read from its folder.
#include "platform/remote/zandrel-remote/RemoteCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/SettingNames.h"
#include "platform/remote/HttpClient.h"
#include "platform/remote/JobHistory.h"
#include "platform/remote/PasswordConverter.h"
#include "platform/remote/RemoteProcessing.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace zandrel::remote {
namespace {

using quarnet::testing::TempDir;
using quarnet::testing::TestHost;

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(RemoteCommands, JobsTellsWhatFailedAndTheWarnings) {
    TempDir dir;
    TestHost host{dir / "store", "31338"};
    PasswordConverter converter{UserKeyFile(dir / "key")};
    HttpClient http;
    RemoteProcessing tool{host.store, converter, http};
    const auto documents = dir / "documents";
    host.store.CreateKeyPath(quarnet::settings::kShellFoldersKey);
    host.store.SetValue(quarnet::settings::kShellFoldersKey, quarnet::settings::kPersonal, documents.string());
    Write(documents / "DorvixJobs.zdr", "5,Broken,1/3/2027 6:00:00 PM,Scheduled,local\r\n"
                                        "6,Warned,1/3/2027 6:01:00 PM,Scheduled,local\r\n");
    RecordEndState(documents / "DorvixJobs.zdr", 5, "FAILED");
    RecordEndState(documents / "DorvixJobs.zdr", 6, "COMPLETED");
    const auto broken = documents / "DorvixJobs" / "job-a";
    Write(broken / "commands.vel", "Project Grid /w/none /w/out /w/p.prj # # # #\n");
    Write(broken / "job-5.out", "Project Grid /w/none /w/out /w/p.prj # # # #\n"
                                "  Project: /w/none is no grid.\nvel: the line above failed\n");
    Write(broken / "exit-1.txt", "1\n");
    const auto warned = documents / "DorvixJobs" / "job-b";
    Write(warned / "commands.vel", "Project Cover /w/a /w/b /w/p.prj\n");
    Write(warned / "job-6.out", "Project Cover /w/a /w/b /w/p.prj\n  Warning: no shift grid.\n  Project: done.\n");
    Write(warned / "exit-1.txt", "0\n");

    std::ostringstream out, err;
    EXPECT_EQ(RunRemoteCommand({"jobs"}, tool, out, err), kRemoteDone) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("\n          failed: Project Grid /w/none /w/out /w/p.prj # # # #: Project: /w/none is no grid.\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n          Warning: no shift grid.\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace zandrel::remote
