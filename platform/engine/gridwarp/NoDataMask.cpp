/*
 * Clears the mask bits of cells that match a no-data value, and separately looks for NaN or
 * infinite floats. The cell type picks a small test object, and the marking loop is compiled for
 * each pair of cell type and test. Long runs are cut into tasks for the worker pool while the
 * caller waits on a latch; runs of one task stay on the calling thread.
 */
#include "platform/engine/gridwarp/NoDataMask.h"

#include <gdal_priv.h>

#include <atomic>
#include <cmath>
#include <latch>
#include <limits>

#include "platform/engine/threads/WorkerPool.h"

namespace vel {
namespace {

// Cells a task marks at least: whole mask words, never shared between tasks.
constexpr std::int64_t kCellsPerTask = 1 << 18;

template <typename T>
struct IntegerNoData {
    // Declared before value, whose initializer reads it: an out-of-range double must not be cast.
    // For GByte, -9999 leaves any false and no cell matches, while 3.5 is floored to 3.
    bool any;
    T value;
    explicit IntegerNoData(double noData)
        : any(noData >= std::numeric_limits<T>::min() && noData <= std::numeric_limits<T>::max() + 0.000001),
          value(any ? static_cast<T>(std::floor(noData + 0.000001)) : T()) {}
    bool Is(T cell) const { return any && cell == value; }
};

// The no-data value is narrowed to float first, so 0.1 matches cells that store 0.1f. NaN equals
// nothing, itself included, and needs its own test.
struct FloatNoData {
    float value;
    bool nan;
    explicit FloatNoData(double noData) : value(static_cast<float>(noData)), nan(std::isnan(value)) {}
    bool Is(float cell) const { return nan ? std::isnan(cell) : ARE_REAL_EQUAL(cell, value); }
};

// Serves GInt32 cells as well, since a double holds each of their values exactly.
struct DoubleNoData {
    double value;
    bool nan;
    explicit DoubleNoData(double noData) : value(noData), nan(std::isnan(noData)) {}
    template <typename T>
    bool Is(T cell) const {
        const double real = static_cast<double>(cell);
        return nan ? std::isnan(real) : ARE_REAL_EQUAL(real, value);
    }
};

// Bits are only cleared: cell 37 is bit 5 of word 1. The update is not atomic, so concurrent
// ranges must not share a word.
template <typename T, typename Test>
bool MarkRange(const T* cells, std::int64_t from, std::int64_t to, const Test& test, std::uint32_t* mask) {
    bool allValid = true;
    for (std::int64_t i = from; i < to; ++i) {
        if (test.Is(cells[i])) {
            mask[i >> 5] &= ~(1u << (i & 31));
            allValid = false;
        }
    }
    return allValid;
}

template <typename T, typename Test>
bool MarkAll(const T* cells, std::int64_t count, const Test& test, std::uint32_t* mask, threads::WorkerPool& pool) {
    // Rounded up: 262144 cells make one task, 262145 make two, the second with a single cell.
    const std::int64_t tasks = (count + kCellsPerTask - 1) / kCellsPerTask;
    if (tasks <= 1) return !MarkRange(cells, 0, count, test, mask);
    std::atomic<bool> anyInvalid{false};
    std::latch done(tasks);
    for (std::int64_t task = 0; task < tasks; ++task) {
        pool.Submit([&, task](int) {
            const std::int64_t from = task * kCellsPerTask;
            if (!MarkRange(cells, from, std::min(count, from + kCellsPerTask), test, mask)) anyInvalid = true;
            done.count_down();
        });
    }
    // The tasks hold references to this call's locals, so it must not return before the last
    // count_down.
    done.wait();
    return anyInvalid;
}

bool AnyNonFiniteIn(const float* cells, std::int64_t from, std::int64_t to) {
    bool any = false;
    for (std::int64_t i = from; i < to; ++i) any |= !std::isfinite(cells[i]);
    return any;
}

}  // namespace

bool AnyNonFiniteCell(const float* cells, std::int64_t count, threads::WorkerPool& pool) {
    const std::int64_t tasks = (count + kCellsPerTask - 1) / kCellsPerTask;
    if (tasks <= 1) return AnyNonFiniteIn(cells, 0, count);
    std::atomic<bool> any{false};
    std::latch done(tasks);
    for (std::int64_t task = 0; task < tasks; ++task) {
        pool.Submit([&, task](int) {
            const std::int64_t from = task * kCellsPerTask;
            // Once a cell is found, tasks that start later skip their scan but still count down,
            // or the wait would never end.
            if (!any && AnyNonFiniteIn(cells, from, std::min(count, from + kCellsPerTask))) any = true;
            done.count_down();
        });
    }
    done.wait();
    return any;
}

bool MarkNoDataCells(GDALDataType type, const void* cells, std::int64_t count, double noData, std::uint32_t* mask,
                     threads::WorkerPool& pool) {
    switch (type) {
        case GDT_Byte:
            return MarkAll(static_cast<const GByte*>(cells), count, IntegerNoData<GByte>(noData), mask, pool);
        case GDT_Int16:
            return MarkAll(static_cast<const GInt16*>(cells), count, IntegerNoData<GInt16>(noData), mask, pool);
        case GDT_UInt16:
            return MarkAll(static_cast<const GUInt16*>(cells), count, IntegerNoData<GUInt16>(noData), mask, pool);
        case GDT_Float32:
            return MarkAll(static_cast<const float*>(cells), count, FloatNoData(noData), mask, pool);
        case GDT_Int32:
            return MarkAll(static_cast<const GInt32*>(cells), count, DoubleNoData(noData), mask, pool);
        // Any type not listed is read as doubles, so the caller must pass cells of that width.
        default:
            return MarkAll(static_cast<const double*>(cells), count, DoubleNoData(noData), mask, pool);
    }
}

}  // namespace vel
