#pragma once
// Deterministic cell values for the writer's tests: the same arguments give
// the same cells on every machine and in every build, so that recorded
// output stays comparable.

#include <cstdint>
#include <vector>

namespace vel::grid::testing {

// Values in [lowest, lowest + span); each 256 x 4 patch gets its own character
// (constant, narrow, wide, sparse) so that grids mix the ways blocks are stored.
std::vector<std::int32_t> IntegerCells(int columns, int rows, std::int64_t lowest, std::int64_t span,
                                       int noDataPercent);

// lowest plus a multiple of step; noDataPercent of the cells are no-data,
// half of those as the layout's no-data value and half as NaN.
std::vector<float> FloatCells(int columns, int rows, float lowest, float step, int noDataPercent);

}  // namespace vel::grid::testing
