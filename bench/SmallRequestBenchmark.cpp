// Measures many small requests: N Project Grid requests of one small Float32
// grid (UTM to geographic, Bilinear) written as one script and run by one
// `vel run`, timed as a whole, against GDAL's own warp API (GDALWarp) looping
// in this process over the same N warps onto the same output grid (the
// system, extent and cell size GDAL reads from vel's output, the same
// method), each opening the input anew as a request does. Prints the time
// per request of each and their ratio, in paired rounds alternating which
// goes first. Where strace is installed, one more `vel run` of the script,
// not timed, is traced to count how often proj.db is opened and how many
// threads and processes are started, in all and per request.
//   build/bin/quarnet-bench-small [--requests N] [--size S] [--rounds R] [--work DIR]
//   (default 200 requests of a 300 x 300 grid, 3 rounds, a temp folder)

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gdal_priv.h>
#include <gdal_utils.h>

#include "bench/engine/BenchFigures.h"
#include "bench/engine/BenchProjections.h"
#include "bench/engine/ChildRun.h"
#include "tests/support/GdalwarpOnto.h"

namespace {

namespace fs = std::filesystem;
using namespace quarnet::bench;
using quarnet::testing::GdalwarpOnto;
using quarnet::testing::OutputGrid;
using quarnet::testing::ReadOutputGrid;

struct Options {
    int requests = 200;
    int size = 300;
    int rounds = 3;
    fs::path work;
};

struct Times {
    std::vector<double> vel, gdal, velCpu, gdalCpu;
};

// What the trace of one vel run counted.
struct TraceCounts {
    int projDbOpens = 0;
    int threads = 0;
    int processes = 0;
};

int Usage() {
    std::fprintf(stderr, "usage: quarnet-bench-small [--requests N] [--size S] [--rounds R] [--work DIR]\n");
    return 2;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (arg == "--requests" && value > 0) options.requests = value;
        else if (arg == "--size" && value > 0) options.size = value;
        else if (arg == "--rounds" && value > 0) options.rounds = value;
        else if (arg == "--work") options.work = argv[i + 1];
        else return false;
    }
    return argc % 2 == 1;
}

double CpuSecondsOfThisProcess() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

fs::path VelOutput(const fs::path& work, int request) { return work / "vel" / ("g" + std::to_string(request)); }
fs::path GdalOutput(const fs::path& work, int request) {
    return work / "gdal" / ("g" + std::to_string(request) + ".tif");
}

void EmptyFolder(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

fs::path WriteScript(const fs::path& work, const fs::path& input, const fs::path& prj, int requests) {
    const fs::path script = work / "requests.txt";
    std::ofstream file(script);
    for (int r = 0; r < requests; ++r) {
        file << "Project Grid " << input.string() << ' ' << VelOutput(work, r).string() << ' ' << prj.string()
             << " Bilinear\n";
    }
    if (!file.flush()) throw std::runtime_error("cannot write " + script.string());
    return script;
}

void CheckRan(const ChildRun& run, const std::string& what, const fs::path& log) {
    if (run.status != 0) {
        throw std::runtime_error(what + " ended with status " + std::to_string(run.status) + "; see " + log.string());
    }
}

// The grid every request fills, as GDAL reads it from vel's output.
OutputGrid ProbeOutputGrid(const fs::path& vel, const fs::path& work, const fs::path& input, const fs::path& prj) {
    const fs::path probe = work / "probe";
    fs::remove_all(probe);
    const fs::path log = work / "probe.log";
    CheckRan(RunMeasured({vel.string(), "-c", "Project Grid " + input.string() + " " + probe.string() + " " +
                                                  prj.string() + " Bilinear"},
                         log),
             "vel", log);
    return ReadOutputGrid(probe);
}

// gdalwarp's words for the grid, less the program's name, input and output:
// what GDALWarpAppOptionsNew takes.
std::vector<std::string> WarpOptionWords(const OutputGrid& grid, const fs::path& input) {
    std::vector<std::string> words = GdalwarpOnto(grid, "BILINEAR", {"-overwrite"}, input, "out.tif");
    return {words.begin() + 1, words.end() - 2};
}

class GdalWarpLoop {
public:
    GdalWarpLoop(const std::vector<std::string>& words, fs::path input) : input_(std::move(input)) {
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        options_ = GDALWarpAppOptionsNew(argv.data(), nullptr);
        if (!options_) throw std::runtime_error("GDAL refuses the warp options");
    }
    ~GdalWarpLoop() { GDALWarpAppOptionsFree(options_); }
    GdalWarpLoop(const GdalWarpLoop&) = delete;
    GdalWarpLoop& operator=(const GdalWarpLoop&) = delete;

    // One request: the input opened, warped into output and both closed.
    void Warp(const fs::path& output) const {
        GDALDatasetH source = GDALOpenEx(input_.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        if (!source) throw std::runtime_error("GDAL cannot open " + input_.string());
        int usageError = FALSE;
        GDALDatasetH made = GDALWarp(output.c_str(), nullptr, 1, &source, options_, &usageError);
        GDALClose(source);
        if (!made) throw std::runtime_error("GDALWarp failed onto " + output.string());
        GDALClose(made);
    }

private:
    fs::path input_;
    GDALWarpAppOptions* options_ = nullptr;
};

void TimeVel(const fs::path& vel, const fs::path& script, const fs::path& work, Times& times) {
    EmptyFolder(work / "vel");
    const fs::path log = work / "vel.log";
    const ChildRun run = RunMeasured({vel.string(), "run", script.string()}, log);
    CheckRan(run, "vel run", log);
    times.vel.push_back(run.seconds);
    times.velCpu.push_back(run.cpuSeconds);
}

void TimeGdal(const GdalWarpLoop& loop, const fs::path& work, int requests, Times& times) {
    EmptyFolder(work / "gdal");
    ::sync();
    const double cpuBefore = CpuSecondsOfThisProcess();
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < requests; ++r) loop.Warp(GdalOutput(work, r));
    times.gdal.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    times.gdalCpu.push_back(CpuSecondsOfThisProcess() - cpuBefore);
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t begin = 0; begin <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', begin), folders.size());
        if (access((folders.substr(begin, end - begin) + "/" + program).c_str(), X_OK) == 0) return true;
        begin = end + 1;
    }
    return false;
}

// Counts, in an strace -f log, the opens of proj.db that succeeded and the
// threads and processes started. A call cut by another thread's is logged
// twice: its arguments on a first line ending "<unfinished ...>", its result
// on a later line of the same thread ("<... openat resumed>").
TraceCounts CountTrace(const fs::path& trace) {
    TraceCounts counts;
    std::set<std::string> openingProjDb;  // threads whose open of proj.db is unfinished
    std::ifstream file(trace);
    for (std::string line; std::getline(file, line);) {
        const std::string thread = line.substr(0, line.find(' '));
        const bool failed = line.find(" = -1 ") != std::string::npos;
        if (line.find("resumed>") != std::string::npos) {
            if (openingProjDb.erase(thread) && !failed) ++counts.projDbOpens;
            continue;
        }
        const bool clone = line.find("clone(") != std::string::npos || line.find("clone3(") != std::string::npos;
        if (line.find("open") != std::string::npos && line.find("proj.db\"") != std::string::npos) {
            if (line.find("<unfinished") != std::string::npos) openingProjDb.insert(thread);
            else if (!failed) ++counts.projDbOpens;
        } else if (clone && line.find("CLONE_THREAD") != std::string::npos) {
            ++counts.threads;
        } else if (clone || line.find("fork(") != std::string::npos) {
            ++counts.processes;
        }
    }
    return counts;
}

void TraceVel(const fs::path& vel, const fs::path& script, const fs::path& work, int requests) {
    if (!OnPath("strace")) {
        std::printf("strace is not installed: proj.db opens and threads not counted (apt-get install -y strace)\n");
        return;
    }
    EmptyFolder(work / "vel");
    const fs::path trace = work / "vel.strace", log = work / "strace.log";
    CheckRan(RunMeasured({"strace", "-f", "-qq", "-o", trace.string(), "-e",
                          "trace=open,openat,openat2,clone,clone3,fork,vfork", vel.string(), "run", script.string()},
                         log),
             "strace of vel run", log);
    const TraceCounts counts = CountTrace(trace);
    std::printf("vel run traced: proj.db opened %d times (%.2f a request), %d threads started (%.2f a request), "
                "%d processes\n",
                counts.projDbOpens, static_cast<double>(counts.projDbOpens) / requests, counts.threads,
                static_cast<double>(counts.threads) / requests, counts.processes);
}

void PrintTimes(const Options& options, const Times& times) {
    const double per = 1000.0 / options.requests;
    const double vel = Median(times.vel) * per, gdal = Median(times.gdal) * per;
    std::printf("%6s %9s %12s %12s %7s %13s %13s\n", "size", "requests", "vel ms/req", "gdal ms/req", "time",
                "vel cpu ms/r", "gdal cpu ms/r");
    std::printf("%6d %9d %12.2f %12.2f %6.2fx %13.2f %13.2f\n", options.size, options.requests, vel, gdal, vel / gdal,
                Median(times.velCpu) * per, Median(times.gdalCpu) * per);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return Usage();
    GDALAllRegister();
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    const fs::path vel = fs::canonical("/proc/self/exe").parent_path() / "vel";
    const fs::path work = MakeWorkFolder(options.work, "quarnet-bench-small");
    try {
        std::printf("%ld cores, load average %s; %d requests of a %d x %d Float32 grid, UTM to geographic, Bilinear; "
                    "median of %d round(s), vel and GDALWarp alternating first\n",
                    sysconf(_SC_NPROCESSORS_ONLN), LoadAverage().c_str(), options.requests, options.size, options.size,
                    options.rounds);
        const BenchProjection& projection = BenchProjections().front();
        const fs::path input = work / "input";
        fs::remove_all(input);
        const fs::path prj = WriteBenchInput(projection, options.size, input);
        const OutputGrid grid = ProbeOutputGrid(vel, work, input, prj);
        const fs::path script = WriteScript(work, input, prj, options.requests);
        const GdalWarpLoop loop(WarpOptionWords(grid, input), input);
        Times times;
        for (int round = 0; round < options.rounds; ++round) {
            if (round % 2 == 0) {
                TimeVel(vel, script, work, times);
                TimeGdal(loop, work, options.requests, times);
            } else {
                TimeGdal(loop, work, options.requests, times);
                TimeVel(vel, script, work, times);
            }
        }
        std::printf("output %d x %d cells; GDALWarp with its default options (one warp thread)\n", grid.columns,
                    grid.rows);
        PrintTimes(options, times);
        TraceVel(vel, script, work, options.requests);
        std::printf("load average now %s\n", LoadAverage().c_str());
        if (options.work.empty()) fs::remove_all(work);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarnet-bench-small: %s (the work folder %s is kept)\n", e.what(), work.c_str());
        return 1;
    }
}
