// Measures a batch on the local Slurm cluster in its two forms: N requests
// one after the other in one job, and the same N requests as a job array
// spread over the cluster's K nodes (a task per node, each with its share).
// Starts a cluster of its own (scripts/local-cluster, as root) of K nodes of
// C CPUs each, generates a SIZE x SIZE Float32 grid in UTM, and prints each
// form's wall time from submission to the end of its last request, their
// ratio (about K for N a multiple of K), the same past the time a job of
// almost no work takes (the scheduler's pass, about a second, and the
// engine's start), and the load average around the runs. The nodes share this
// machine: each has C CPUs of its own where the machine has K x C, but they
// share its memory bandwidth and disk (a work folder in /dev/shm takes the
// disk out).
//   build/bin/quarnet-bench-remote [N] [K] [SIZE] [WORKDIR] [ROUNDS] [C]
//   (default 8, 4, 6000, a temp folder, 3, this machine's CPUs / K)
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

bool StartCluster(const fs::path& dir, int nodes, int cpus, Cluster& cluster) {
    const std::string script = std::string(QUARNET_SOURCE_DIR) + "/scripts/local-cluster";
    int status = 0;
    std::fputs(Run(script + " start '" + dir.string() + "' --nodes " + std::to_string(nodes) + " --cpus " +
                       std::to_string(cpus) + " --own-cpus 2>&1",
                   status)
                   .c_str(),
               stdout);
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

// Seconds from submission to the end of the job's last task; negative when it was refused or failed.
double TimeBatch(const Cluster& cluster, const fs::path& work, const std::string& name, int requests, BatchForm form,
                 const fs::path& input, const fs::path& prj) {
    std::vector<std::string> commands = {"Precision Single Highest"};
    for (int r = 1; r <= requests; ++r) {
        const fs::path output = work / (name + std::to_string(r));
        fs::remove_all(output);
        commands.push_back("LOCKMANAGER " + output.string() + " SET WRITE");
        commands.push_back("Project Grid " + input.string() + " " + output.string() + " " + prj.string() + " Bilinear # # #");
        commands.push_back("LOCKMANAGER " + output.string() + " CLEAR WRITE");
    }
    zandrel::remote::ServerJobSetup setup;
    setup.jobsFolder = work / "jobs";
    setup.engineProgram = std::string(QUARNET_BIN_DIR) + "/vel";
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
            // The outputs go, so that a work folder in memory holds one batch's at most.
            for (int r = 1; r <= requests; ++r) fs::remove_all(work / (name + std::to_string(r)));
            return state.state == "COMPLETED" ? seconds : -seconds;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::string LoadAverage() {
    std::string one, five, fifteen;
    std::ifstream("/proc/loadavg") >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int requests = argc > 1 ? std::atoi(argv[1]) : 8;
    const int nodes = std::max(1, argc > 2 ? std::atoi(argv[2]) : 4);
    const int size = argc > 3 ? std::atoi(argv[3]) : 6000;
    const fs::path work = argc > 4 ? fs::absolute(argv[4]) : fs::temp_directory_path() / ("quarnet-bench-remote-" + std::to_string(getpid()));
    const int rounds = std::max(1, argc > 5 ? std::atoi(argv[5]) : 3);
    const int cpus = std::max(1, argc > 6 ? std::atoi(argv[6]) : static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)) / nodes);
    fs::create_directories(work);
    Cluster cluster;
    if (!StartCluster(work / "cluster", nodes, cpus, cluster)) {
        std::printf("the local cluster did not start (it needs root and the Slurm packages)\n");
        return 1;
    }
    const fs::path input = work / "utmgrid";
    GenerateGrid(input, size);
    const fs::path prj = work / "togeo.prj";
    std::ofstream(prj) << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                          "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
    std::printf("%d requests of a %d x %d Float32 grid, %d node(s) of %d CPU(s), %d round(s)\n", requests, size, size,
                nodes, cpus, rounds);
    std::printf("load average before: %s\n", LoadAverage().c_str());
    TimeBatch(cluster, work, "warmup", 1, BatchForm::OneJob, input, prj);  // the scheduler's first pass
    // What every batch pays besides its work: a job of one request on a
    // grid of a few cells waits for the scheduler's pass, starts the engine
    // and ends.
    const fs::path tiny = work / "tinygrid";
    GenerateGrid(tiny, 16);
    std::vector<double> smallest;
    for (int round = 1; round <= rounds; ++round) {
        smallest.push_back(TimeBatch(cluster, work, "tiny", 1, BatchForm::OneJob, tiny, prj));
    }
    const double overhead = Median(smallest);
    std::printf("a job of one request on a 16 x 16 grid: %.2f s (median of %d)\n", overhead, rounds);
    std::vector<double> oneJobs, arrays;
    bool allCompleted = true;
    std::printf("%-6s %12s %12s %9s\n", "round", "one job (s)", "array (s)", "speed-up");
    for (int round = 1; round <= rounds; ++round) {
        const double oneJob = TimeBatch(cluster, work, "onejob", requests, BatchForm::OneJob, input, prj);
        const double array = TimeBatch(cluster, work, "array", requests, BatchForm::JobArray, input, prj);
        allCompleted = allCompleted && oneJob > 0 && array > 0;
        oneJobs.push_back(oneJob);
        arrays.push_back(array);
        std::printf("%-6d %12.2f %12.2f %9.2f\n", round, oneJob, array, oneJob / array);
    }
    const double ideal = static_cast<double>(requests) / std::ceil(static_cast<double>(requests) / nodes);
    std::printf("%-6s %12.2f %12.2f %9.2f   (ideal %.2f: %d requests on %d nodes)\n", "median", Median(oneJobs),
                Median(arrays), Median(oneJobs) / Median(arrays), ideal, requests, nodes);
    std::printf("past the %.2f s a job of almost no work takes: %.2f s against %.2f s, a speed-up of %.2f\n",
                overhead,
                Median(oneJobs) - overhead, Median(arrays) - overhead,
                (Median(oneJobs) - overhead) / (Median(arrays) - overhead));
    std::printf("load average after: %s\n", LoadAverage().c_str());
    StopCluster(work / "cluster");
    if (argc <= 4) fs::remove_all(work);
    return allCompleted ? 0 : 1;
}
