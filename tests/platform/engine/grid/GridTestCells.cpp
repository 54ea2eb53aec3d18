/*
 * Builds repeatable test grids by hashing each cell's column and row, so a value depends on its
 * position and the arguments alone and no generator state is carried along. The salts 1, 2 and 3
 * keep the choice of patch, the integer cells and the float cells apart. Both generators return
 * the cells row by row.
 */
#include "tests/platform/engine/grid/GridTestCells.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/grid/GridSpec.h"

namespace vel::grid::testing {
namespace {

// Unsigned arithmetic wraps by definition, so the result is the same everywhere; the shifts carry
// high bits down into the low ones that the callers' remainders use.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

std::uint32_t Hash(int a, int b, std::uint32_t salt) {
    return Mix(static_cast<std::uint32_t>(a) * 73856093u ^ Mix(static_cast<std::uint32_t>(b) + salt));
}

}  // namespace

std::vector<std::int32_t> IntegerCells(int columns, int rows, std::int64_t lowest, std::int64_t span,
                                       int noDataPercent) {
    std::vector<std::int32_t> cells;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t patch = Hash(column / 256, row / 4, 1);
            const std::uint32_t h = Hash(column, row, 2);
            const std::int64_t spans[] = {1, std::min<std::int64_t>(span, 200), std::min<std::int64_t>(span, 60000),
                                          span};
            const std::int64_t patchSpan = spans[patch % 4];
            // A patch with remainder 0 takes one value from its own hash; in the others each cell
            // varies within the patch's span.
            std::int64_t value = lowest + (patch % 4 == 0 ? patch % span : h % patchSpan);
            // Keeps a computed value from passing as no-data by accident.
            if (value == kIntegerNoData) ++value;
            // Uses a bit above the two that chose the span, so every kind of patch can occur with
            // and without no-data.
            const bool noData = (patch >> 4) % 2 == 0 && static_cast<int>(h % 100) < noDataPercent;
            cells.push_back(noData ? kIntegerNoData : static_cast<std::int32_t>(value));
        }
    }
    return cells;
}

std::vector<float> FloatCells(int columns, int rows, float lowest, float step, int noDataPercent) {
    std::vector<float> cells;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t h = Hash(column, row, 3);
            const int percent = static_cast<int>(h % 100);
            // At 5 percent, remainders 0, 2 and 4 give the no-data value, 1 and 3 give NaN.
            if (percent < noDataPercent) cells.push_back(percent % 2 == 0 ? kFloatNoData : std::nanf(""));
            else cells.push_back(lowest + step * static_cast<float>(h % 100000));
        }
    }
    return cells;
}

}  // namespace vel::grid::testing
