// Measures a batch on the local Slurm cluster in its two forms: N requests
// one after the other in one job, and the same N requests as a job array
// with one task per request, spread over the cluster's K nodes. Starts a
// cluster of its own (scripts/local-cluster, as root), generates a SIZE x
// SIZE Float32 grid in UTM, and prints each form's wall time from submission
// to the end of its last request, and their ratio (about K for N >= K).
// The nodes of the local cluster share one machine, and the engine warps
// with every CPU it may use: so that a node stands for a machine of its
// own, each node's engine runs on a share of the CPUs of its own (through
// taskset, by the node's name).
//   build/bin/quarnet-bench-remote [N] [K] [SIZE] [WORKDIR]   (default 8, 4, 6000, a temp folder)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/grid/GridWriter.h"
#include "platform/remote/HttpClient.h"
#include "platform/remote/JobState.h"
#include "platform/remote/SlurmRestApi.h"
#include "platform/remote/SlurmServerJob.h"

namespace {

namespace fs = std::filesystem;
using zandrel::remote::BatchForm;

struct Cluster {
    std::string url, user, partition, token;
};

std::string Run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char chunk[4096];
    for (std::size_t n = 0; pipe && (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
    status = pipe ? pclose(pipe) : -1;
    return output;
}

std::string ValueOf(const std::string& assignments, const std::string& name) {
    std::istringstream lines(assignments);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + "='", 0) == 0) return line.substr(name.size() + 2, line.size() - name.size() - 3);
    }
    return {};
}

bool StartCluster(const fs::path& dir, int nodes, Cluster& cluster) {
    const std::string script = std::string(QUARNET_SOURCE_DIR) + "/scripts/local-cluster";
    int status = 0;
    std::fputs(Run(script + " start '" + dir.string() + "' --nodes " + std::to_string(nodes) + " 2>&1", status).c_str(), stdout);
    if (status != 0) return false;
    const std::string env = Run(script + " env '" + dir.string() + "'", status);
    cluster = {ValueOf(env, "SLURM_REST_URL"), ValueOf(env, "SLURM_REST_USER"), ValueOf(env, "SLURM_REST_PARTITION"), ""};
    std::ifstream(ValueOf(env, "SLURM_REST_TOKEN_FILE")) >> cluster.token;
    return status == 0 && !cluster.token.empty();
}

void StopCluster(const fs::path& dir) {
    int status = 0;
    Run(std::string(QUARNET_SOURCE_DIR) + "/scripts/local-cluster stop '" + dir.string() + "' 2>&1", status);
}

void GenerateGrid(const fs::path& folder, int size) {
    vel::grid::GridSpec spec;
    spec.columns = spec.rows = size;
    spec.cellSize = 10;
    spec.left = 400000;
    spec.top = 4500000;
    vel::grid::GridWriter writer(folder, spec);
    std::vector<float> row(static_cast<std::size_t>(size));
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) row[static_cast<std::size_t>(c)] = std::sin(r * 0.01f) * 100.0f + c * 0.05f;
        writer.WriteRows(1, row.data());
    }
    writer.Finish();
}

// The engine as each node runs it: on the node's own CPUs.
fs::path NodeEngine(const fs::path& work, int nodes) {
    const long cpus = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN) / nodes);
    const fs::path wrapper = work / "node-engine";
    std::ofstream(wrapper) << "#!/bin/sh\n"
                              "node=${SLURMD_NODENAME#node}\n"
                              "first=$(( (node - 1) * " << cpus << " ))\n"
                              "exec taskset -c \"$first-$((first + " << cpus - 1 << "))\" '" << QUARNET_BIN_DIR
                           << "/vel' \"$@\"\n";
    fs::permissions(wrapper, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    std::printf("each node's engine runs on %ld CPU(s) of its own\n", cpus);
    return wrapper;
}

// Seconds from submission to the end of the job's last task; negative when it was refused or failed.
double TimeBatch(const Cluster& cluster, const fs::path& work, const std::string& name, int requests, BatchForm form,
                 const fs::path& input, const fs::path& prj, const fs::path& engine) {
    std::vector<std::string> commands = {"Precision Single Highest"};
    for (int r = 1; r <= requests; ++r) {
        const fs::path output = work / (name + std::to_string(r));
        commands.push_back("LOCKMANAGER " + output.string() + " SET WRITE");
        commands.push_back("Project Grid " + input.string() + " " + output.string() + " " + prj.string() + " Bilinear # # #");
        commands.push_back("LOCKMANAGER " + output.string() + " CLEAR WRITE");
    }
    zandrel::remote::ServerJobSetup setup;
    setup.jobsFolder = work / "jobs";
    setup.engineProgram = engine.string();
    setup.batchForm = form;
    zandrel::remote::SlurmServerJob job(setup);
    job.SetServerName(cluster.url);
    job.SetServerInstance(cluster.partition);
    job.SetUserLogin(cluster.user);
    job.SetUserPassword(cluster.token);
    long id = 0;
    std::string at;
    const auto start = std::chrono::steady_clock::now();
    if (job.SubmitJob(id, commands, at, "bench " + name) != 0) {
        std::printf("%s: refused: %s\n", name.c_str(), job.ServerReason().c_str());
        return -1;
    }
    const zandrel::remote::HttpClient http;
    const zandrel::remote::SlurmRestApi api({cluster.url, cluster.user, cluster.token}, http);
    for (;;) {
        const zandrel::remote::JobState state = zandrel::remote::JobStateOf(api.Job(id).body);
        if (state.state != "PENDING" && state.state != "RUNNING" && !state.state.empty()) {
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            return state.state == "COMPLETED" ? seconds : -seconds;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int requests = argc > 1 ? std::atoi(argv[1]) : 8;
    const int nodes = argc > 2 ? std::atoi(argv[2]) : 4;
    const int size = argc > 3 ? std::atoi(argv[3]) : 6000;
    const fs::path work = argc > 4 ? fs::path(argv[4]) : fs::temp_directory_path() / ("quarnet-bench-remote-" + std::to_string(getpid()));
    fs::create_directories(work);
    Cluster cluster;
    if (!StartCluster(work / "cluster", nodes, cluster)) {
        std::printf("the local cluster did not start (it needs root and the Slurm packages)\n");
        return 1;
    }
    const fs::path input = work / "utmgrid";
    GenerateGrid(input, size);
    const fs::path prj = work / "togeo.prj";
    std::ofstream(prj) << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                          "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
    std::printf("%d requests of a %d x %d Float32 grid, %d node(s)\n", requests, size, size, nodes);
    const fs::path engine = NodeEngine(work, nodes);
    TimeBatch(cluster, work, "warmup", 1, BatchForm::OneJob, input, prj, engine);  // the scheduler's first pass
    const double oneJob = TimeBatch(cluster, work, "onejob", requests, BatchForm::OneJob, input, prj, engine);
    const double array = TimeBatch(cluster, work, "array", requests, BatchForm::JobArray, input, prj, engine);
    std::printf("%-24s %10s\n", "form", "seconds");
    std::printf("%-24s %10.2f\n", "one job", oneJob);
    std::printf("%-24s %10.2f\n", "job array (task/request)", array);
    std::printf("speed-up %.2f (nodes %d)\n", oneJob / array, nodes);
    StopCluster(work / "cluster");
    if (argc <= 4) fs::remove_all(work);
    return oneJob > 0 && array > 0 ? 0 : 1;
}
