// Measures the engine's Project Grid against gdalwarp on the same input:
// generates an N x N Float32 grid in UTM, projects it to geographic with
// Bilinear once through vel and once through gdalwarp (to GeoTIFF, all
// threads), and prints both wall times, both peak memories and the ratios.
//   build/bin/quarnet-bench-engine [N] [WORKDIR]     (default 8000, a temp folder)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/grid/GridWriter.h"

namespace {

namespace fs = std::filesystem;

struct Measurement {
    int status = -1;
    double seconds = 0;
    double peakMegabytes = 0;
};

// Runs a program in a child process: its wall time and its peak resident memory.
Measurement Measure(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    Measurement m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakMegabytes = usage.ru_maxrss / 1024.0;
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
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

}  // namespace

int main(int argc, char** argv) {
    const int size = argc > 1 ? std::atoi(argv[1]) : 8000;
    const fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("quarnet-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path input = work / "utmgrid";
    std::printf("generating a %d x %d Float32 grid in %s\n", size, size, input.c_str());
    GenerateGrid(input, size);
    const fs::path prj = work / "togeo.prj";
    std::ofstream(prj) << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                          "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
    const fs::path vel = fs::path(argv[0]).parent_path() / "vel";
    const Measurement ours = Measure({vel.string(), "-c", "Project Grid " + input.string() + " " + (work / "velout").string() +
                                                           " " + prj.string() + " BILINEAR"});
    const Measurement theirs = Measure({"gdalwarp", "-q", "-overwrite", "-r", "bilinear", "-multi", "-wo", "NUM_THREADS=ALL_CPUS",
                                        "-s_srs", "EPSG:26913", "-t_srs", "EPSG:4269", input.string(), (work / "gdalwarp.tif").string()});
    std::printf("%-10s %8s %10s %12s\n", "", "status", "seconds", "peak MB");
    std::printf("%-10s %8d %10.2f %12.1f\n", "vel", ours.status, ours.seconds, ours.peakMegabytes);
    std::printf("%-10s %8d %10.2f %12.1f\n", "gdalwarp", theirs.status, theirs.seconds, theirs.peakMegabytes);
    std::printf("ratios: time %.2f (target <= 1.2), memory %.2f (target <= 1.5)\n", ours.seconds / theirs.seconds,
                ours.peakMegabytes / theirs.peakMegabytes);
    if (argc <= 2) fs::remove_all(work);
    return ours.status == 0 && theirs.status == 0 ? 0 : 1;
}
