#pragma once
// The validity mask GDAL's warper makes of a chunk's source cells from the
// source's no-data value, made here on several threads: a bit a cell, 1 for
// a valid cell, and the same cells invalid as GDAL's masker finds (equal to
// the no-data value; for floats within GDAL's float tolerance, NaN for a NaN
// no-data value; integers of a type the value lies outside have none).

#include <gdal.h>

#include <cstdint>

namespace vel {

namespace threads {
class WorkerPool;
}

// Marks the cells of cells (count cells of type) equal to noData invalid in
// mask, whose bits start all set; false when every cell is valid.
bool MarkNoDataCells(GDALDataType type, const void* cells, std::int64_t count, double noData, std::uint32_t* mask,
                     threads::WorkerPool& pool);

// Whether any of count float cells is NaN or infinite, which GDAL's kernel
// takes for valid cells like any other.
bool AnyNonFiniteCell(const float* cells, std::int64_t count, threads::WorkerPool& pool);

}  // namespace vel
