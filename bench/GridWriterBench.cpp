// Measures the grid writer alone: writes an N x N grid of Float32 and then of
// Int32 cells with a value table (a smooth surface with a no-data wedge,
// handed over ROWS rows a call, by default about 8 M cells as the engine
// hands over its warped rows) and prints, per cell type, the medians over the
// rounds of the wall time, the CPU time (of it, the system's) and the peak
// memory. Each round runs in a child process of its own, which finds the
// rows already made, so that only writing is measured.
//   build/bin/quarnet-bench-writer [N] [WORKDIR] [ROUNDS] [ROWS]   (default 16000, a temp folder, 3)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/engine/grid/GridWriter.h"

namespace {

namespace fs = std::filesystem;
using vel::grid::CellType;

constexpr long kStripCells = 8L << 20;

struct Round {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double systemSeconds = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

template <typename Cell>
std::vector<Cell> MakeStrip(int columns, int rows) {
    std::vector<Cell> cells(static_cast<std::size_t>(columns) * rows);
    for (int r = 0; r < rows; ++r) {
        // Left of a slanted edge the grid has no data, as beside a warped grid.
        const int edge = (r * 7) % (columns / 8 + 1);
        for (int c = 0; c < columns; ++c) {
            const double surface = 500 + 300 * std::sin(r * 0.003) * std::cos(c * 0.002) + c * 0.005;
            Cell& cell = cells[static_cast<std::size_t>(r) * columns + c];
            if (c < edge) cell = std::is_same_v<Cell, float> ? vel::grid::kFloatNoData : vel::grid::kIntegerNoData;
            else cell = static_cast<Cell>(std::is_same_v<Cell, float> ? surface : std::round(surface));
        }
    }
    return cells;
}

template <typename Cell>
void WriteGrid(const fs::path& folder, int size, const std::vector<Cell>& strip, int stripRows) {
    vel::grid::GridSpec spec{size, size, 10, 400000, 4500000,
                             std::is_same_v<Cell, float> ? CellType::Float : CellType::Integer};
    vel::grid::GridWriter writer(folder, spec);
    if constexpr (std::is_same_v<Cell, std::int32_t>) writer.KeepValueTable();
    for (int row = 0; row < size; row += stripRows) writer.WriteRows(std::min(stripRows, size - row), strip.data());
    writer.Finish();
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// One round in a child process; the child writes its wall time into a pipe.
template <typename Cell>
Round MeasureRound(const fs::path& folder, int size, const std::vector<Cell>& strip, int stripRows) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const auto start = std::chrono::steady_clock::now();
        try {
            WriteGrid(folder, size, strip, stripRows);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "writing %s failed: %s\n", folder.c_str(), e.what());
            _exit(1);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool sent = write(pipeEnds[1], &wall, sizeof wall) == sizeof wall;
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    Round round;
    const bool received = read(pipeEnds[0], &round.wallSeconds, sizeof round.wallSeconds) == sizeof round.wallSeconds;
    close(pipeEnds[0]);
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    round.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    round.systemSeconds = Seconds(usage.ru_stime);
    round.peakMegabytes = usage.ru_maxrss / 1024.0;
    round.ok = received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return round;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::uintmax_t FolderBytes(const fs::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) bytes += entry.file_size();
    return bytes;
}

template <typename Cell>
bool MeasureCellType(const char* name, const fs::path& work, int size, int rounds, int stripRows) {
    const std::vector<Cell> strip = MakeStrip<Cell>(size, std::min(stripRows, size));
    std::vector<double> wall, cpu, system, peak;
    std::uintmax_t bytes = 0;
    for (int r = 0; r < rounds; ++r) {
        const fs::path folder = work / ("grid" + std::to_string(r));
        const Round round = MeasureRound(folder, size, strip, stripRows);
        if (!round.ok) return false;
        bytes = FolderBytes(folder);
        fs::remove_all(folder);
        wall.push_back(round.wallSeconds);
        cpu.push_back(round.cpuSeconds);
        system.push_back(round.systemSeconds);
        peak.push_back(round.peakMegabytes);
    }
    const double cells = static_cast<double>(size) * size;
    std::printf("%-8s %7.3f s wall  %7.3f s CPU (%5.3f s system)  %5.1f CPU/wall  %8.1f MB peak  %6.2f ns/cell"
                "  %8.1f MB written\n",
                name, Median(wall), Median(cpu), Median(system), Median(cpu) / Median(wall), Median(peak),
                Median(wall) * 1e9 / cells, bytes / 1048576.0);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc > 1 ? std::atoi(argv[1]) : 16000;
    const fs::path work =
        argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("quarnet-bench-writer-" + std::to_string(getpid()));
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const int stripRows = argc > 4 ? std::atoi(argv[4]) : static_cast<int>(std::max(1L, kStripCells / std::max(1, size)));
    if (size <= 0 || stripRows <= 0) {
        std::fprintf(stderr, "usage: %s [N] [WORKDIR] [ROUNDS] [ROWS]\n", argv[0]);
        return 2;
    }
    fs::create_directories(work);
    std::printf("writing %d x %d cells in %s, %d rows a call, median of %d rounds, %u hardware threads\n", size, size,
                work.c_str(), stripRows, rounds, std::max(1u, std::thread::hardware_concurrency()));
    const bool ok = MeasureCellType<float>("Float32", work, size, rounds, stripRows) &&
                    MeasureCellType<std::int32_t>("Int32", work, size, rounds, stripRows);
    std::error_code ec;
    if (argc <= 2) fs::remove_all(work, ec);
    return ok ? 0 : 1;
}
