/*
 * Starts a throwaway Slurm cluster through a script, in a temp folder of its own, and asks Slurm's
 * command-line tools about its jobs. A static initialiser registers the one instance with
 * GoogleTest, which calls SetUp before the tests and TearDown after them. SetUp starts the daemons
 * and then reads the addresses and paths that the other methods rely on; when a step fails,
 * running_ stays false and whyNot_ says why.
 */
#include "tests/support/LocalCluster.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/RunCommand.h"

namespace quarnet::testing {
namespace {

std::string Script() { return std::string(QUARNET_SOURCE_DIR) + "/scripts/local-cluster"; }

// NAME='value' lines as the script prints them.
std::string ValueOf(const std::string& assignments, const std::string& name) {
    std::istringstream lines(assignments);
    std::string line;
    while (std::getline(lines, line)) {
        // Cuts off the name, the =' after it and the closing quote: SLURM_CONF='/a/b' has 17
        // characters, so 17 - 10 - 3 = 4 are taken from position 12, giving /a/b.
        if (line.rfind(name + "='", 0) == 0 && line.back() == '\'') return line.substr(name.size() + 2, line.size() - name.size() - 3);
    }
    return {};
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

LocalCluster& LocalCluster::Get() {
    // GoogleTest takes ownership of a registered environment and deletes it itself, so it is made
    // with new and must not be deleted here.
    static LocalCluster* cluster = [] {
        auto* made = new LocalCluster;
        ::testing::AddGlobalTestEnvironment(made);
        return made;
    }();
    return *cluster;
}

namespace {
// Registered before the tests run, in every program that links the cluster.
[[maybe_unused]] const bool kRegistered = (LocalCluster::Get(), true);
}  // namespace

void LocalCluster::SetUp() {
    char pattern[] = "/tmp/quarnet-cluster-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        whyNot_ = "no folder for it";
        return;
    }
    dir_ = pattern;
    // Another program's cluster may take the free ports this one chose first: once more then.
    const bool tls = RunCommand("command -v openssl && command -v socat").status == 0;
    CommandResult started;
    for (int attempt = 0; attempt < 2 && started.status != 0; ++attempt) {
        started = RunCommand(ShellQuote(Script()) + " start " + ShellQuote(dir_.string()) + (tls ? " --tls" : "") + " 2>&1");
        // Lacking root is not cured by a second attempt.
        if (started.output.find("must run as root") != std::string::npos) break;
    }
    if (started.status != 0) {
        whyNot_ = "scripts/local-cluster start said: " + Trimmed(started.output);
        return;
    }
    // The order matters: SetMinJobAge edits the file whose path ReadEnvironment has just stored in
    // conf_. An age of 0 leaves the script's configuration as it is.
    running_ = ReadEnvironment() && (minJobAge_ == 0 || SetMinJobAge());
}

bool LocalCluster::SetMinJobAge() {
    std::ifstream in(conf_);
    std::string conf, line;
    while (std::getline(in, line)) conf += (line.rfind("MinJobAge=", 0) == 0 ? "MinJobAge=" + std::to_string(minJobAge_) : line) + "\n";
    in.close();
    // The unnamed stream closes at the end of this statement, so the new text is on disk before
    // scontrol makes the daemons read it again.
    std::ofstream(conf_) << conf;
    const auto reconfigured = RunCommand(WithConf("scontrol reconfigure 2>&1"));
    if (reconfigured.status != 0) whyNot_ = "scontrol reconfigure said: " + Trimmed(reconfigured.output);
    return reconfigured.status == 0;
}

bool LocalCluster::ReadEnvironment() {
    const auto env = RunCommand(ShellQuote(Script()) + " env " + ShellQuote(dir_.string()) + " 2>&1");
    url_ = ValueOf(env.output, "SLURM_REST_URL");
    user_ = ValueOf(env.output, "SLURM_REST_USER");
    partition_ = ValueOf(env.output, "SLURM_REST_PARTITION");
    tokenFile_ = ValueOf(env.output, "SLURM_REST_TOKEN_FILE");
    conf_ = ValueOf(env.output, "SLURM_CONF");
    tlsUrl_ = ValueOf(env.output, "SLURM_REST_TLS_URL");
    caFile_ = ValueOf(env.output, "SLURM_REST_CA_FILE");
    // The other values may be missing without stopping the cluster, as the https ones are when it
    // was started without --tls.
    if (env.status != 0 || url_.empty() || tokenFile_.empty()) {
        whyNot_ = "scripts/local-cluster env said: " + Trimmed(env.output);
        return false;
    }
    return true;
}

void LocalCluster::TearDown() {
    // dir_ is set as soon as the folder exists, so a cluster that failed to start is stopped and
    // cleared away too.
    if (dir_.empty()) return;
    RunCommand(ShellQuote(Script()) + " stop " + ShellQuote(dir_.string()) + " >/dev/null 2>&1");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    running_ = false;
}

std::string LocalCluster::Token() const {
    std::ifstream in(tokenFile_);
    std::string token;
    std::getline(in, token);
    return token;
}

std::string LocalCluster::TokenFor(const std::string& user) const {
    const auto issued = RunCommand(WithConf("scontrol token lifespan=600 username=" + ShellQuote(user) + " 2>/dev/null"));
    const std::string prefix = "SLURM_JWT=";
    const auto at = issued.output.find(prefix);
    return at == std::string::npos ? std::string() : Trimmed(issued.output.substr(at + prefix.size()));
}

std::string LocalCluster::WithConf(const std::string& command) const {
    // The assignment holds for the one command that follows it. That command goes to the shell as
    // it is, so callers quote its arguments themselves.
    return "SLURM_CONF=" + ShellQuote(conf_.string()) + " " + command;
}

std::string LocalCluster::StateAndReason(long jobId) const {
    const auto shown = RunCommand(WithConf("squeue -h -j " + std::to_string(jobId) + " -o '%T %r' 2>/dev/null"));
    // An array may print a line for each task; the first one stands for the job. When squeue
    // prints nothing, scontrol is asked instead, and the answer is then a state without a reason.
    if (!Trimmed(shown.output).empty()) return Trimmed(shown.output).substr(0, Trimmed(shown.output).find('\n'));
    const auto job = RunCommand(WithConf("scontrol show job -o " + std::to_string(jobId) + " 2>/dev/null"));
    const auto at = job.output.find("JobState=");
    if (at == std::string::npos) return "GONE";
    // 9 is the length of JobState=, and the value ends at the next space: with the key at 20 and
    // the space at 38, the 9 letters of COMPLETED remain.
    return job.output.substr(at + 9, job.output.find(' ', at) - at - 9);
}

std::string LocalCluster::WaitForEnd(long jobId) const {
    const std::string id = std::to_string(jobId);
    // 600 rounds of 100 ms make the minute, plus the time squeue itself takes. Running out is not
    // an error: the states are then read as they stand, so a caller may get RUNNING back.
    for (int i = 0; i < 600; ++i) {
        if (Trimmed(RunCommand(WithConf("squeue -h -j " + id + " -t PD,R,CG,CF,S 2>/dev/null")).output).empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Every record of the job (every task of an array): its distinct end states.
    std::istringstream records(RunCommand(WithConf("scontrol show job -o " + id + " 2>/dev/null")).output);
    std::set<std::string> states;
    std::string record;
    while (std::getline(records, record)) {
        const auto at = record.find("JobState=");
        if (at != std::string::npos) states.insert(record.substr(at + 9, record.find(' ', at) - at - 9));
    }
    std::string joined;
    // The set has sorted the states and dropped repeats, so tasks that ended FAILED, COMPLETED and
    // COMPLETED give "COMPLETED FAILED", whatever their order.
    for (const auto& state : states) joined += (joined.empty() ? "" : " ") + state;
    return joined.empty() ? "GONE" : joined;
}

}  // namespace quarnet::testing
