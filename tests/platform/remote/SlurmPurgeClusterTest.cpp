// The job list after Slurm has forgotten the jobs (MinJobAge), on a local
// cluster of its own that forgets an ended job after two seconds.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/remote/SlurmServerJob.h"
#include "tests/support/LocalCluster.h"
#include "tests/support/RemoteTestSetup.h"
#include "tests/support/TempDir.h"

namespace zandrel::remote {
namespace {

namespace fs = std::filesystem;
using namespace quarnet::testing;

// Long enough that a job the test lists at once after its end is still
// known then, even on a loaded machine; short enough to wait for.
[[maybe_unused]] const bool kForgetsSoon = (LocalCluster::Get().KeepEndedJobsFor(8), true);

const LocalCluster& Cluster() { return LocalCluster::Get(); }

class SlurmPurgeTest : public ::testing::Test {
protected:
    void SetUp() override { QUARNET_REQUIRE_CLUSTER(); }

    // Submits the request as a job and records it in the history, as the tool does.
    long Submit(const std::string& request, std::string executionTime = "") {
        ServerJobSetup jobSetup;
        jobSetup.jobsFolder = setup_.documents / "DorvixJobs";
        jobSetup.engineProgram = std::string(QUARNET_BIN_DIR) + "/vel";
        SlurmServerJob job(jobSetup);
        job.SetServerName(Cluster().Url());
        job.SetServerInstance(Cluster().Partition());
        job.SetEngineKind("VEL");
        job.SetUserLogin(Cluster().User());
        job.SetUserPassword(Cluster().Token());
        long id = 0;
        EXPECT_EQ(job.SubmitJob(id, {request}, executionTime, "t"), 0) << job.ServerReason();
        std::ofstream(setup_.documents / "DorvixJobs.zdr", std::ios::binary | std::ios::app)
            << id << ",Quarnet," << executionTime << ",Scheduled,local\r\n";
        return id;
    }
    std::string Request(const fs::path& input, const fs::path& output) const {
        return "Project Grid " + input.string() + " " + output.string() + " " + setup_.prj.string() + " Bilinear # # #";
    }
    // Waits for Slurm to forget the job: it purges its records now and then,
    // once they are older than MinJobAge.
    static bool Forgotten(long id) {
        for (int i = 0; i < 1800; ++i) {
            if (Cluster().StateAndReason(id) == "GONE") return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    TempDir dir_;
    RemoteTestSetup setup_{dir_.Path()};
};

// A job seen completed stays completed; one that failed unseen is told by
// the exit record its task left; one cancelled before it started left
// nothing, and is shown as no longer listed.
TEST_F(SlurmPurgeTest, EachJobsEndIsToldAfterSlurmForgetsIt) {
    setup_.AddClusterConnection();
    const long seen = Submit(Request(setup_.input, setup_.workspace / "seen"));
    ASSERT_EQ(Cluster().WaitForEnd(seen), "COMPLETED");
    ASSERT_EQ(setup_.tool.Jobs().at(0).state.state, "COMPLETED");

    const long failed = Submit(Request(setup_.workspace / "missing", setup_.workspace / "out"));
    const long cancelled = Submit(Request(setup_.input, setup_.workspace / "later"), "now+1hour");
    std::string reason;
    ASSERT_EQ(setup_.tool.CancelJob(cancelled, reason), 0) << reason;
    ASSERT_EQ(Cluster().WaitForEnd(failed), "FAILED");
    ASSERT_EQ(Cluster().WaitForEnd(cancelled), "CANCELLED");
    for (const long id : {seen, failed, cancelled}) ASSERT_TRUE(Forgotten(id)) << "Slurm still lists job " << id;

    const auto rows = setup_.tool.Jobs();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].state.state, "COMPLETED") << rows[0].problem;
    EXPECT_EQ(rows[1].state.state, "FAILED") << rows[1].problem;
    EXPECT_EQ(rows[2].state.state, "");
    EXPECT_EQ(rows[2].problem, "the server no longer lists the job");
}

}  // namespace
}  // namespace zandrel::remote
