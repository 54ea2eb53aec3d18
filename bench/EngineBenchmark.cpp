// Measures the engine's Project Grid against gdalwarp at its fastest, fairly:
// both fill the same output grid (gdalwarp is given the system, extent and cell
// size of the grid vel made), gdalwarp on every core into uncompressed
// GeoTIFF strips of 64 rows. For every size, both projections and all three
// methods it runs paired rounds, alternating which program goes first, and
// prints the medians of wall time and peak memory, their ratios (vel over
// gdalwarp) and the share of cells on which both outputs agree. Beside each
// row stands the floor: reading the input whole and writing a grid of the
// output's size with the engine's writer as the rows come in
// (quarnet-bench-floor), which no warp of that size can beat here, and vel's
// time over it.
//   build/bin/quarnet-bench-engine [--quick] [--rounds N] [--work DIR] [--projection NAME]
//       [--method NAME] [--type Float32|Int16] [--threads 1,2,4,8,ALL] [SIZE...]
// SIZE is the input's cells a side (default 1000 8000). --quick is a smoke
// run: one round of a 300 x 300 grid unless sizes are given. --work keeps
// the inputs and last outputs in DIR instead of a temp folder removed after.
// --type chooses the input's cells. --threads runs every row once per count,
// GDAL_NUM_THREADS set to it (ALL: ALL_CPUS) for vel and gdalwarp's warp
// given as many, and prints each one's speed-up over the first count.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gdal_priv.h>

#include "bench/engine/BenchFigures.h"
#include "bench/engine/BenchProjections.h"
#include "bench/engine/ChildRun.h"
#include "bench/engine/ScopedVariable.h"
#include "tests/support/CellComparison.h"
#include "tests/support/GdalwarpOnto.h"

namespace {

namespace fs = std::filesystem;
using namespace quarnet::bench;
using quarnet::testing::CellComparison;
using quarnet::testing::CompareCells;
using quarnet::testing::GdalwarpOnto;
using quarnet::testing::OutputGrid;
using quarnet::testing::ReadOutputGrid;

// gdalwarp at its fastest: every core, uncompressed GeoTIFF in 64-row strips.
const std::vector<std::string> kGdalwarpAtItsFastest{"-overwrite", "-multi", "-wo", "NUM_THREADS=ALL_CPUS",
                                                     "-co", "BLOCKYSIZE=64"};

struct Options {
    std::vector<int> sizes;
    int rounds = 3;
    bool quick = false;
    fs::path work;
    std::string projection;  // empty: both
    std::string method;      // empty: all three
    BenchCells cells = BenchCells::Float32;
    std::vector<std::string> threads;  // GDAL_NUM_THREADS of each run; empty: as the environment has it
};

struct Method {
    const char* name;
    const char* engineWord;
};
constexpr Method kMethods[] = {{"Nearest", "NEAREST"}, {"Bilinear", "BILINEAR"}, {"Cubic", "CUBIC"}};

// One row of the table: a size, a projection and a method, measured.
struct Outcome {
    int size = 0;
    const char* projection = "";
    const char* method = "";
    std::string threads;  // empty: not set by the benchmark
    std::vector<ChildRun> vel, gdalwarp, floor;
    CellComparison agreement;
    std::string failure;
};

int Usage() {
    std::fprintf(stderr, "usage: quarnet-bench-engine [--quick] [--rounds N] [--work DIR] [--projection NAME] [--method NAME]\n"
                         "                            [--type Float32|Int16] [--threads 1,2,4,8,ALL] [SIZE...]\n");
    return 2;
}

// "1,2,4,8,ALL" as GDAL_NUM_THREADS values; none when a count is not one.
std::vector<std::string> ThreadCounts(const std::string& list) {
    std::vector<std::string> counts;
    std::istringstream words(list);
    for (std::string word; std::getline(words, word, ',');) {
        if (word == "ALL" || word == "ALL_CPUS") counts.push_back("ALL_CPUS");
        else if (std::atoi(word.c_str()) > 0 && word.find_first_not_of("0123456789") == std::string::npos) counts.push_back(word);
        else return {};
    }
    return counts;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick") {
            options.quick = true;
        } else if (arg == "--rounds" && i + 1 < argc) {
            options.rounds = std::atoi(argv[++i]);
            if (options.rounds < 1) return false;
        } else if (arg == "--work" && i + 1 < argc) {
            options.work = argv[++i];
        } else if (arg == "--projection" && i + 1 < argc) {
            options.projection = argv[++i];
        } else if (arg == "--method" && i + 1 < argc) {
            options.method = argv[++i];
        } else if (arg == "--type" && i + 1 < argc) {
            const auto cells = BenchCellsNamed(argv[++i]);
            if (!cells) return false;
            options.cells = *cells;
        } else if (arg == "--threads" && i + 1 < argc) {
            options.threads = ThreadCounts(argv[++i]);
            if (options.threads.empty()) return false;
        } else if (const int size = std::atoi(arg.c_str()); size > 0) {
            options.sizes.push_back(size);
        } else {
            return false;
        }
    }
    if (options.quick && options.sizes.empty()) options.sizes = {300};
    if (options.quick) options.rounds = 1;
    if (options.sizes.empty()) options.sizes = {1000, 8000};
    return true;
}

template <typename Field>
double MedianOf(const std::vector<ChildRun>& runs, Field field) {
    std::vector<double> values;
    for (const ChildRun& run : runs) values.push_back(field(run));
    return Median(values);
}

std::string LastLines(const fs::path& log, std::size_t count) {
    std::ifstream file(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    std::string text;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
        text += "    " + lines[i] + "\n";
    }
    return text;
}

// The paired rounds of one case. The first round runs vel first, and its
// output gives the grid gdalwarp fills in every round. Each tool runs with
// neither output on the disk: a large output the other tool has just written
// slows the next writer here (by half for gdalwarp after vel at 16000), so
// each is removed before the other runs, and both before the floor's run that
// ends every round; the outputs compared are made again after the rounds.
class CaseRunner {
public:
    CaseRunner(fs::path vel, fs::path work)
        : vel_(std::move(vel)), floor_(vel_.parent_path() / "quarnet-bench-floor"), work_(std::move(work)) {}

    // threads: GDAL_NUM_THREADS for both programs and gdalwarp's warp
    // threads; empty leaves the environment and gdalwarp on every core.
    Outcome Run(int size, const BenchProjection& projection, const Method& method, const fs::path& input,
                const fs::path& prj, int rounds, const std::string& threads) {
        Outcome outcome{size, projection.name, method.name, threads, {}, {}, {}, {}, {}};
        const fs::path ours = work_ / "velout", theirs = work_ / "gdalwarp.tif";
        const std::vector<std::string> velCommand = {vel_.string(), "-c", "Project Grid " + input.string() + " " +
                                                                           ours.string() + " " + prj.string() + " " +
                                                                           method.engineWord};
        const ScopedVariable threadSetting("GDAL_NUM_THREADS", threads);
        OutputGrid grid;
        const auto gdalwarpCommand = [&] {
            return GdalwarpOnto(grid, method.engineWord, GdalwarpOptions(threads), input, theirs);
        };
        for (int round = 0; round < rounds && outcome.failure.empty(); ++round) {
            fs::remove_all(ours);
            fs::remove(theirs);
            if (round % 2 == 0) {
                if (!RunVel(velCommand, outcome)) break;
                if (round == 0) grid = ReadOutputGrid(ours);
                fs::remove_all(ours);
                if (!RunGdalwarp(gdalwarpCommand(), outcome)) break;
            } else {
                if (!RunGdalwarp(gdalwarpCommand(), outcome)) break;
                fs::remove(theirs);
                if (!RunVel(velCommand, outcome)) break;
            }
            fs::remove_all(ours);
            fs::remove(theirs);
            if (!RunFloor(input, grid, outcome)) break;
        }
        if (!outcome.failure.empty()) return outcome;
        std::vector<ChildRun> unmeasured;
        if (!fs::exists(ours) && !Measured(velCommand, "vel", unmeasured, outcome)) return outcome;
        if (!fs::exists(theirs) && !Measured(gdalwarpCommand(), "gdalwarp", unmeasured, outcome)) return outcome;
        outcome.agreement = CompareCells(ours, theirs);
        return outcome;
    }

private:
    static std::vector<std::string> GdalwarpOptions(const std::string& threads) {
        std::vector<std::string> options = kGdalwarpAtItsFastest;
        if (!threads.empty()) {
            std::replace(options.begin(), options.end(), std::string("NUM_THREADS=ALL_CPUS"), "NUM_THREADS=" + threads);
        }
        return options;
    }

    // The floor in every round, after both programs, so that what else the
    // machine runs meanwhile weighs on all three alike.
    bool RunFloor(const fs::path& input, const OutputGrid& grid, Outcome& outcome) {
        const fs::path floorGrid = work_ / "floorout";
        fs::remove_all(floorGrid);
        const bool ran = Measured({floor_.string(), input.string(), floorGrid.string(), std::to_string(grid.columns),
                                   std::to_string(grid.rows)},
                                  "floor", outcome.floor, outcome);
        fs::remove_all(floorGrid);
        return ran;
    }

    bool RunVel(const std::vector<std::string>& command, Outcome& outcome) {
        return Measured(command, "vel", outcome.vel, outcome);
    }
    bool RunGdalwarp(const std::vector<std::string>& command, Outcome& outcome) {
        return Measured(command, "gdalwarp", outcome.gdalwarp, outcome);
    }
    bool Measured(const std::vector<std::string>& command, const std::string& name, std::vector<ChildRun>& runs,
                  Outcome& outcome) {
        const fs::path log = work_ / (name + ".log");
        const ChildRun run = RunMeasured(command, log);
        if (run.status != 0) {
            outcome.failure = name + " ended with status " + std::to_string(run.status) + ":\n" + LastLines(log, 8);
            return false;
        }
        runs.push_back(run);
        return true;
    }

    fs::path vel_;
    fs::path floor_;
    fs::path work_;
};

void PrintHeading() {
    std::printf("%6s  %-15s %-9s %8s %7s %7s %6s %7s %6s %8s %8s %6s %8s %8s %9s %10s %6s %6s\n", "size", "projection",
                "method", "threads", "vel s", "gdal s", "time", "floor s", "/floor", "vel MB", "gdal MB", "memory",
                "vel cpu", "gdal cpu", "agree", "largest", "vel x", "gdal x");
}

double Seconds(const ChildRun& run) { return run.seconds; }

// The row of the same case run with the first thread count, for the speed-ups.
const Outcome* BaseOf(const Outcome& o, const std::vector<Outcome>& all) {
    if (o.threads.empty()) return nullptr;
    for (const Outcome& other : all) {
        if (other.size == o.size && std::string(other.projection) == o.projection &&
            std::string(other.method) == o.method && other.failure.empty()) {
            return &other;
        }
    }
    return nullptr;
}

std::string ThreadsText(const std::string& threads) {
    return threads.empty() ? "-" : threads == "ALL_CPUS" ? "ALL" : threads;
}

void PrintOutcome(const Outcome& o, const std::vector<Outcome>& all) {
    if (!o.failure.empty()) {
        std::printf("%6d  %-15s %-9s %8s failed: %s", o.size, o.projection, o.method, ThreadsText(o.threads).c_str(),
                    o.failure.c_str());
        return;
    }
    const auto peak = [](const ChildRun& run) { return run.peakMegabytes; };
    const auto cpuShare = [](const ChildRun& run) { return run.cpuSeconds / run.seconds; };
    const double velSeconds = MedianOf(o.vel, Seconds), gdalSeconds = MedianOf(o.gdalwarp, Seconds);
    const double floorSeconds = MedianOf(o.floor, Seconds);
    const double velPeak = MedianOf(o.vel, peak), gdalPeak = MedianOf(o.gdalwarp, peak);
    std::printf("%6d  %-15s %-9s %8s %7.2f %7.2f %5.2fx %7.2f %5.2fx %8.0f %8.0f %5.2fx %8.1f %8.1f %8.3f%% %10.3g",
                o.size, o.projection, o.method, ThreadsText(o.threads).c_str(), velSeconds, gdalSeconds,
                velSeconds / gdalSeconds, floorSeconds, velSeconds / floorSeconds, velPeak, gdalPeak, velPeak / gdalPeak,
                MedianOf(o.vel, cpuShare), MedianOf(o.gdalwarp, cpuShare), 100.0 * o.agreement.Share(),
                o.agreement.largestDifference);
    if (const Outcome* base = BaseOf(o, all)) {
        std::printf(" %5.2fx %5.2fx", MedianOf(base->vel, Seconds) / velSeconds,
                    MedianOf(base->gdalwarp, Seconds) / gdalSeconds);
    } else {
        std::printf(" %6s %6s", "-", "-");
    }
    std::printf("\n");
}

void PrintMachine(const Options& options) {
    std::printf("%ld cores, %.1f GB memory, load average %s; %s input; %d round(s), vel and gdalwarp alternating first\n",
                sysconf(_SC_NPROCESSORS_ONLN),
                static_cast<double>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE) / (1024.0 * 1024 * 1024),
                LoadAverage().c_str(), NameOf(options.cells), options.rounds);
    for (const char* variable : {"GDAL_CACHEMAX", "GDAL_NUM_THREADS"}) {
        if (const char* value = std::getenv(variable)) std::printf("%s=%s\n", variable, value);
    }
}

bool MethodChosen(const Options& options, const Method& method) {
    return options.method.empty() || std::string(method.name).rfind(options.method, 0) == 0 ||
           std::string(method.engineWord).rfind(options.method, 0) == 0;
}

std::vector<Outcome> RunAll(const Options& options, const fs::path& vel, const fs::path& work) {
    CaseRunner runner(vel, work);
    std::vector<Outcome> outcomes;
    const std::vector<std::string> threadCounts = options.threads.empty() ? std::vector<std::string>{""} : options.threads;
    for (const int size : options.sizes) {
        for (const BenchProjection& projection : BenchProjections()) {
            if (!options.projection.empty() && std::string(projection.name).rfind(options.projection, 0) != 0) continue;
            const fs::path input = work / "input";
            fs::remove_all(input);
            std::fprintf(stderr, "generating a %d x %d %s grid for %s\n", size, size, NameOf(options.cells),
                         projection.name);
            const fs::path prj = WriteBenchInput(projection, size, input, options.cells);
            for (const Method& method : kMethods) {
                if (!MethodChosen(options, method)) continue;
                for (const std::string& threads : threadCounts) {
                    outcomes.push_back(runner.Run(size, projection, method, input, prj, options.rounds, threads));
                    PrintOutcome(outcomes.back(), outcomes);
                    std::fflush(stdout);
                }
            }
        }
    }
    return outcomes;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return Usage();
    GDALAllRegister();
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    const fs::path vel = fs::canonical("/proc/self/exe").parent_path() / "vel";
    const fs::path work = MakeWorkFolder(options.work, "quarnet-bench");
    try {
        PrintMachine(options);
        PrintHeading();
        const std::vector<Outcome> outcomes = RunAll(options, vel, work);
        std::printf("\nmedians; time and memory are vel over gdalwarp, floor is reading the input whole and writing a grid\n"
                    "of the output's size with the engine's writer as the rows come in, /floor vel over it, cpu is CPU time\n"
                    "over wall time, agree is the share of cells valid in either output that hold the same value in both,\n"
                    "largest the largest difference between cells valid in both, vel x and gdal x the speed-up over the\n"
                    "first thread count; load average now %s\n\n",
                    LoadAverage().c_str());
        PrintHeading();
        bool allRan = true;
        for (const Outcome& outcome : outcomes) {
            PrintOutcome(outcome, outcomes);
            allRan = allRan && outcome.failure.empty();
        }
        if (!allRan) std::printf("\nthe logs of the failed runs are in %s\n", work.c_str());
        if (options.work.empty() && allRan) fs::remove_all(work);
        return allRan ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarnet-bench-engine: %s\n", e.what());
        return 1;
    }
}
