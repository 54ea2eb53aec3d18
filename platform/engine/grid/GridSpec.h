#pragma once
// The shape of a grid in the grid folder layout: size, square cells, where its
// upper-left corner lies, and its cell type.

#include <cstdint>

namespace vel::grid {

enum class CellType { Integer, Float };

struct GridSpec {
    int columns = 0;
    int rows = 0;
    double cellSize = 0;  // square cells, in the grid's own units
    double left = 0;      // x of the outer left edge of the grid
    double top = 0;       // y of the outer top edge of the grid
    CellType cellType = CellType::Float;
};

// The values that mark a cell without data, as the layout stores them.
inline constexpr float kFloatNoData = -3.4028234663852886e38f;
inline constexpr std::int32_t kIntegerNoData = -2147483647;

}  // namespace vel::grid
