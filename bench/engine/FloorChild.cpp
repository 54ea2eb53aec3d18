// quarnet-bench-floor INPUT OUTPUT COLUMNS ROWS [READERS]: the least a warp
// of INPUT onto a COLUMNS x ROWS grid can take here. It reads INPUT whole
// through GDAL, bands of rows on READERS threads (each with a handle of its
// own), and writes OUTPUT as the rows come in: a grid of that size and the
// input's cell type, by the engine's grid writer, which encodes on every core.
// The output's cells are the input's picked by index, no projection, so that
// the writer sees cells like a warp's. Prints the seconds until the last
// input row was read and until the grid was written.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <gdal_priv.h>

#include "platform/engine/grid/GridWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Rows handed to the writer at a time: about 8 M cells, as the engine does.
constexpr long kCellsPerWrite = 8L << 20;
// Rows one reader reads at a time.
constexpr int kRowsPerBand = 256;
// Opening a handle costs about 10 ms here (the grid's projection is read
// through PROJ), and more when many open at once: a few readers read an
// 8000 x 8000 grid fastest.
constexpr int kDefaultReaders = 4;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

GDALDataset* OpenOrThrow(const std::string& path) {
    auto* dataset = GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
    if (!dataset) throw std::runtime_error("GDAL cannot open " + path);
    return dataset;
}

// The input's cells as the readers fill them, and how far down from the top
// they are all in.
template <typename Cell>
struct InputRows {
    InputRows(int width, int height)
        : columns(width), rows(height), cells(new Cell[static_cast<std::size_t>(width) * height]),
          bandRead((height + kRowsPerBand - 1) / kRowsPerBand, false) {}

    const int columns, rows;
    const std::unique_ptr<Cell[]> cells;  // left unset until read: no page is touched twice
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<bool> bandRead;
    int rowsIn = 0;  // every row above this one is read
    std::string failure;
    std::atomic<int> nextBand{0};
    double lastRowSeconds = 0;
};

template <typename Cell>
void ReadBands(const std::string& path, InputRows<Cell>& input, Clock::time_point start) {
    constexpr GDALDataType type = std::is_same_v<Cell, float> ? GDT_Float32 : GDT_Int32;
    try {
        GDALDataset* dataset = OpenOrThrow(path);
        for (int band; (band = input.nextBand++) < static_cast<int>(input.bandRead.size());) {
            const int first = band * kRowsPerBand, count = std::min(kRowsPerBand, input.rows - first);
            Cell* into = input.cells.get() + static_cast<std::size_t>(first) * input.columns;
            if (dataset->GetRasterBand(1)->RasterIO(GF_Read, 0, first, input.columns, count, into, input.columns,
                                                    count, type, 0, 0) != CE_None) {
                GDALClose(dataset);
                throw std::runtime_error("GDAL cannot read the rows of " + path);
            }
            const std::lock_guard lock(input.mutex);
            input.bandRead[band] = true;
            for (std::size_t b = input.rowsIn / kRowsPerBand; b < input.bandRead.size() && input.bandRead[b]; ++b) {
                input.rowsIn = std::min(input.rows, static_cast<int>(b + 1) * kRowsPerBand);
            }
            if (input.rowsIn == input.rows) input.lastRowSeconds = SecondsSince(start);
            input.arrived.notify_all();
        }
        GDALClose(dataset);
    } catch (const std::exception& e) {
        const std::lock_guard lock(input.mutex);
        input.failure = e.what();
        input.arrived.notify_all();
    }
}

template <typename Cell>
void WaitForRows(InputRows<Cell>& input, int rows) {
    std::unique_lock lock(input.mutex);
    input.arrived.wait(lock, [&] { return input.rowsIn >= rows || !input.failure.empty(); });
    if (!input.failure.empty()) throw std::runtime_error(input.failure);
}

// Writes the output's strips, each once the input rows it picks from are in.
template <typename Cell>
void WritePicked(InputRows<Cell>& input, const std::filesystem::path& output, int columns, int rows) {
    const vel::grid::GridSpec spec{columns, rows, 10, 0, 0,
                                   std::is_same_v<Cell, float> ? vel::grid::CellType::Float : vel::grid::CellType::Integer};
    vel::grid::GridWriter writer(output, spec);
    const int rowsPerWrite = static_cast<int>(std::clamp(kCellsPerWrite / columns, 1L, static_cast<long>(rows)));
    std::vector<int> pickedColumn(columns);
    for (int c = 0; c < columns; ++c) pickedColumn[c] = static_cast<int>(static_cast<long>(c) * input.columns / columns);
    const auto pickedRow = [&](int row) { return static_cast<int>(static_cast<long>(row) * input.rows / rows); };
    std::vector<Cell> strip(static_cast<std::size_t>(columns) * rowsPerWrite);
    for (int first = 0; first < rows; first += rowsPerWrite) {
        const int count = std::min(rowsPerWrite, rows - first);
        WaitForRows(input, pickedRow(first + count - 1) + 1);
        for (int r = 0; r < count; ++r) {
            const Cell* from = input.cells.get() + static_cast<std::size_t>(pickedRow(first + r)) * input.columns;
            Cell* to = strip.data() + static_cast<std::size_t>(r) * columns;
            for (int c = 0; c < columns; ++c) to[c] = from[pickedColumn[c]];
        }
        writer.WriteRows(count, strip.data());
    }
    writer.Finish();
}

template <typename Cell>
double ReadAndWrite(const std::string& path, int inputColumns, int inputRows, const std::filesystem::path& output,
                    int columns, int rows, int readers, Clock::time_point start) {
    InputRows<Cell> input(inputColumns, inputRows);
    std::vector<std::thread> threads;
    const int count = std::clamp(readers, 1, static_cast<int>(input.bandRead.size()));
    for (int t = 0; t < count; ++t) threads.emplace_back([&] { ReadBands(path, input, start); });
    try {
        WritePicked(input, output, columns, rows);
    } catch (...) {
        input.nextBand = static_cast<int>(input.bandRead.size());
        for (std::thread& thread : threads) thread.join();
        throw;
    }
    for (std::thread& thread : threads) thread.join();
    if (!input.failure.empty()) throw std::runtime_error(input.failure);
    return input.lastRowSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc > 6 || std::atoi(argv[3]) <= 0 || std::atoi(argv[4]) <= 0 ||
        (argc == 6 && std::atoi(argv[5]) <= 0)) {
        std::fprintf(stderr, "usage: quarnet-bench-floor INPUT OUTPUT COLUMNS ROWS [READERS]\n");
        return 2;
    }
    try {
        const auto start = Clock::now();
        GDALAllRegister();
        GDALDataset* dataset = OpenOrThrow(argv[1]);
        const int inputColumns = dataset->GetRasterXSize(), inputRows = dataset->GetRasterYSize();
        const bool floating = GDALDataTypeIsFloating(dataset->GetRasterBand(1)->GetRasterDataType());
        GDALClose(dataset);
        const int columns = std::atoi(argv[3]), rows = std::atoi(argv[4]);
        const int readers = argc == 6 ? std::atoi(argv[5]) : kDefaultReaders;
        const double read = floating ? ReadAndWrite<float>(argv[1], inputColumns, inputRows, argv[2], columns, rows,
                                                           readers, start)
                                     : ReadAndWrite<std::int32_t>(argv[1], inputColumns, inputRows, argv[2], columns,
                                                                  rows, readers, start);
        std::printf("input read by %.3f s, output written by %.3f s, %d readers\n", read, SecondsSince(start), readers);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarnet-bench-floor: %s\n", e.what());
        return 1;
    }
}
