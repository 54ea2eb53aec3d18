#include "platform/remote/JobStateQuery.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/remote/HttpClient.h"
#include "tests/support/StubHttpServer.h"
#include "tests/support/TempDir.h"

namespace zandrel::remote {
namespace {

using quarnet::testing::StubBody;
using quarnet::testing::StubHttpServer;
using quarnet::testing::TempDir;

ServerConnection Connection(const std::string& name, const std::string& url) {
    ServerConnection connection;
    connection.name = name;
    connection.serverName = url;
    connection.userLogin = "ana";
    return connection;
}

// A history of jobs on a server that takes requests and never answers, and
// on one that answers; the second server's first job has its end kept.
class JobStateQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        silent_.AnswerAs(StubBody::Silent);
        live_.Answer(200, R"({"jobs":[{"job_state":"RUNNING"}]})");
        for (const auto& [name, server] : {std::pair{"mute", &silent_}, std::pair{"live", &live_}}) {
            sources_.settings.connections.push_back(Connection(name, server->Url()));
            sources_.endpoints.push_back({server->Url(), "ana", "a.b.c"});
        }
        sources_.historyFile = dir_ / "DorvixJobs.zdr";
        sources_.jobsFolder = dir_ / "DorvixJobs";
        std::ofstream(sources_.historyFile, std::ios::binary)
            << "1,Old,1/3/2027 6:00:00 PM,Scheduled,live\r\n"
               "2,A,1/3/2027 6:01:00 PM,Scheduled,mute\r\n"
               "3,B,1/3/2027 6:02:00 PM,Scheduled,mute\r\n"
               "4,C,1/3/2027 6:03:00 PM,Scheduled,live\r\n"
               "5,D,1/3/2027 6:04:00 PM,Scheduled,mute\r\n"
               "6,E,1/3/2027 6:05:00 PM,Scheduled,gone\r\n";
        RecordEndState(sources_.historyFile, 1, "COMPLETED");
    }

    TempDir dir_;
    StubHttpServer silent_, live_;
    JobListSources sources_;
};

// The rows come from the history at once, a kept end among them; then a
// silent server costs one wait for all its jobs, an end kept is not asked
// again, and every row is settled once, the newest first.
TEST_F(JobStateQueryTest, ASilentServerCostsOneWaitAndAKeptEndIsNotAskedAgain) {
    const HttpClient http({5, 30, 1});
    const JobStateQuery query(sources_, http);
    std::vector<JobRow> rows = query.Rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_FALSE(rows[0].asking);
    EXPECT_EQ(rows[0].state.state, "COMPLETED");
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_TRUE(rows[i].asking) << i;

    std::vector<std::size_t> settled;
    query.Ask(rows, [&](std::size_t index) { settled.push_back(index); });
    EXPECT_EQ(settled, (std::vector<std::size_t>{5, 4, 3, 2, 1}));
    EXPECT_EQ(silent_.Received().size(), 1u) << "one wait for the silent server";
    EXPECT_EQ(live_.Received().size(), 1u) << "the kept end is not asked again";
    const std::string silence = "the server " + silent_.Url() + " took too long: not a byte went either way for 1 second";
    for (const std::size_t i : {1, 2, 4}) {
        EXPECT_EQ(rows[i].state.state, "") << i;
        EXPECT_EQ(rows[i].problem, silence) << i;
        EXPECT_FALSE(rows[i].asking) << i;
    }
    EXPECT_EQ(rows[3].state.state, "RUNNING");
    EXPECT_EQ(rows[5].problem, "the connection gone is no longer defined");
}

// Stopping ends the wait and settles the rest of that server's jobs with
// the same account, without a request each.
TEST_F(JobStateQueryTest, AStoppedQueryAsksNoMore) {
    std::atomic<bool> stop{false};
    const HttpClient http({60, 60, 60}, &stop);
    const JobStateQuery query(sources_, http);
    std::vector<JobRow> rows = query.Rows();
    std::thread user([&] {
        while (silent_.Received().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stop = true;
    });
    query.Ask(rows);
    user.join();
    EXPECT_EQ(silent_.Received().size(), 1u);
    for (const std::size_t i : {1, 2, 4}) {
        EXPECT_EQ(rows[i].problem, "the wait for the server " + silent_.Url() + " was stopped") << i;
    }
}

}  // namespace
}  // namespace zandrel::remote
