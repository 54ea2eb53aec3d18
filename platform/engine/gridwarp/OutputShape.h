#pragma once
// The size and place of an output grid: the cells that cover the input's
// extent in the output system, on the lattice of a registration point when
// one is given.
//
// Everything is worked out in doubles and checked before it becomes a cell
// count, so that a shape the writer cannot hold is refused instead of cast
// into a wrong one. With a registration point each edge lies a whole number
// of cells from the point, computed with one rounding (origin + n x cell
// size); when n is too large to be an exact double the edge cannot be placed
// exactly and the grid is refused.

#include <optional>
#include <string>

namespace vel {

// The extent the output must cover, in the output system.
struct OutputExtent {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

struct RegisterPoint {
    double x = 0;
    double y = 0;
};

struct OutputShape {
    int columns = 0;
    int rows = 0;
    double left = 0;  // outer edges of the upper-left cell
    double top = 0;
};

// An edge within this fraction of a cell past a lattice line takes no further
// cell: it is that line, give or take the rounding of the transformation.
inline constexpr double kEdgeTolerance = 1e-9;

// Raises EngineError naming output and the value at fault when the shape is
// not a number, is larger than a grid can be, has cells too small for double
// precision at its coordinates, or cannot be registered exactly.
OutputShape ShapeOutput(const std::string& output, const OutputExtent& extent, double cellSize,
                        const std::optional<RegisterPoint>& registerPoint);

}  // namespace vel
