#pragma once
// The single-machine Slurm cluster of scripts/local-cluster, for the tests
// that talk to a real scheduler: started once per test program (a test
// environment: such a program runs as one test), with its https front where
// it can have one, stopped at its end. Where
// the daemons cannot start (not root, not installed), every test that needs
// the cluster skips with the script's reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quarnet::testing {

class LocalCluster final : public ::testing::Environment {
public:
    // The program's cluster; registers it on first use.
    static LocalCluster& Get();

    // Slurm forgets an ended job after that many seconds (MinJobAge) in this
    // program's cluster; to be called before the tests start.
    void KeepEndedJobsFor(int seconds) { minJobAge_ = seconds; }

    void SetUp() override;
    void TearDown() override;

    bool Running() const { return running_; }
    const std::string& WhyNot() const { return whyNot_; }

    const std::filesystem::path& Dir() const { return dir_; }
    const std::string& Url() const { return url_; }
    const std::string& User() const { return user_; }
    const std::string& Partition() const { return partition_; }
    const std::filesystem::path& TokenFile() const { return tokenFile_; }
    // The https front with its self-signed certificate; empty where openssl
    // or socat is missing.
    const std::string& TlsUrl() const { return tlsUrl_; }
    const std::filesystem::path& CaFile() const { return caFile_; }
    std::string Token() const;
    // A token the cluster signs for any user name, known to it or not.
    std::string TokenFor(const std::string& user) const;
    // A command line with SLURM_CONF set, for scontrol and squeue.
    std::string WithConf(const std::string& command) const;

    // Waits (up to a minute) until the job, every task of an array, has
    // ended; its distinct end states, "COMPLETED" when all completed.
    std::string WaitForEnd(long jobId) const;
    // The job's state as scontrol tells it, e.g. "PENDING BeginTime".
    std::string StateAndReason(long jobId) const;

private:
    LocalCluster() = default;
    bool ReadEnvironment();
    bool SetMinJobAge();

    std::filesystem::path dir_;
    bool running_ = false;
    int minJobAge_ = 0;
    std::string whyNot_ = "the cluster was not started";
    std::string url_, user_, partition_, tlsUrl_;
    std::filesystem::path tokenFile_, conf_, caFile_;
};

// Skips the test when the cluster is not running, saying why.
#define QUARNET_REQUIRE_CLUSTER()                                                                   \
    do {                                                                                            \
        if (!::quarnet::testing::LocalCluster::Get().Running())                                     \
            GTEST_SKIP() << "no local Slurm cluster: " << ::quarnet::testing::LocalCluster::Get().WhyNot(); \
    } while (0)

}  // namespace quarnet::testing
