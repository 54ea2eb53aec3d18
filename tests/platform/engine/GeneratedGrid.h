#pragma once
// A grid written row by row from functions of each cell's row and column:
// floatCell for a floating-point grid, integerCell for an integer one.

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/engine/grid/GridSpec.h"

namespace vel::testing {

std::filesystem::path WriteGeneratedGrid(const std::filesystem::path& folder, const grid::GridSpec& spec,
                                         const std::function<float(int row, int column)>& floatCell,
                                         const std::function<std::int32_t(int row, int column)>& integerCell);

}  // namespace vel::testing
