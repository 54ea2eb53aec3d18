#include "platform/engine/gridwarp/OutputShape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/grid/GridGeometry.h"

namespace vel {
namespace {

// Cell counts up to 2^52: such a count and its neighbours are exact doubles.
constexpr double kLargestExactCount = 4503599627370496.0;
// The rounding of edge - origin moves a first guess of n by at most a cell
// or two; more means the count cannot be trusted.
constexpr int kSettleSteps = 4;
// A cell spans at least this many steps of double precision at the grid's
// coordinates, so that a reader counts the cells back from the bounds.
constexpr double kStepsPerCell = 1024;

constexpr double kMaxColumns = double{grid::kMaxTileColumns} * grid::kTileWidth;
constexpr double kMaxRows = double{grid::kMaxTileRows} * grid::kTileHeight;

// A value as the user wrote it: the shortest text that reads back the same.
std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A count or a coordinate, to ten digits.
std::string Approximately(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The shape before it becomes cell counts.
struct Shape {
    double columns = 0;
    double rows = 0;
    double left = 0;
    double top = 0;
};

double CellsAcross(double low, double high, double cellSize) {
    return std::max(1.0, std::ceil((high - low) / cellSize - kEdgeTolerance));
}

double Line(double n, double origin, double cellSize) { return std::fma(n, cellSize, origin); }

// The number of cells from origin to the last lattice line at or below edge.
// The quotient carries the rounding of edge - origin, so n is settled on the
// lattice lines themselves, which fma places with a single rounding.
std::optional<double> CellsToLineBelow(double edge, double origin, double cellSize) {
    const double steps = (edge - origin) / cellSize;
    if (!std::isfinite(steps) || std::fabs(steps) > kLargestExactCount) return std::nullopt;
    const double slack = kEdgeTolerance * cellSize;
    double n = std::floor(steps + kEdgeTolerance);
    for (int step = 0; step < kSettleSteps; ++step) {
        if (Line(n + 1, origin, cellSize) <= edge + slack) {
            n += 1;
        } else if (Line(n, origin, cellSize) > edge + slack) {
            n -= 1;
        } else {
            return n;
        }
    }
    return std::nullopt;
}

// The first line at or above edge, as the mirror image of the last below it.
std::optional<double> CellsToLineAbove(double edge, double origin, double cellSize) {
    const std::optional<double> mirrored = CellsToLineBelow(-edge, -origin, cellSize);
    return mirrored ? std::optional<double>(-*mirrored) : std::nullopt;
}

// The lattice lines around low and high, as cell counts from origin.
struct Span {
    double low;
    double high;
};

Span Register(const std::string& output, double low, double high, double origin, double cellSize,
              const RegisterPoint& point) {
    const std::optional<double> below = CellsToLineBelow(low, origin, cellSize);
    const std::optional<double> above = CellsToLineAbove(high, origin, cellSize);
    if (!below || !above) {
        const double farthest = std::max(std::fabs(low - origin), std::fabs(high - origin)) / cellSize;
        throw EngineError("Project: the registration point " + Number(point.x) + " " + Number(point.y) + " lies " +
                          Approximately(farthest) + " cells of " + Number(cellSize) + " from an edge of the output " + output +
                          ": too far for double precision to place the edge exactly.");
    }
    return {*below, std::max(*above, *below + 1)};
}

Shape Unregistered(const OutputExtent& extent, double cellSize) {
    return {CellsAcross(extent.left, extent.right, cellSize), CellsAcross(extent.bottom, extent.top, cellSize),
            extent.left, extent.top};
}

Shape Registered(const std::string& output, const OutputExtent& extent, double cellSize, const RegisterPoint& point) {
    const Span x = Register(output, extent.left, extent.right, point.x, cellSize, point);
    const Span y = Register(output, extent.bottom, extent.top, point.y, cellSize, point);
    return {x.high - x.low, y.high - y.low, Line(x.low, point.x, cellSize), Line(y.high, point.y, cellSize)};
}

void CheckNumbers(const std::string& output, const OutputExtent& extent, double cellSize) {
    if (!std::isfinite(cellSize) || cellSize <= 0) {
        throw EngineError("Project: the cell size " + Number(cellSize) + " of the output " + output +
                          " is not a number above 0.");
    }
    for (const double edge : {extent.left, extent.bottom, extent.right, extent.top}) {
        if (!std::isfinite(edge)) {
            throw EngineError("Project: the output " + output + " has no extent in the output system (an edge is " +
                              Number(edge) + ").");
        }
    }
}

void CheckCellCounts(const std::string& output, const Shape& shape, double cellSize) {
    if (shape.columns <= kMaxColumns && shape.rows <= kMaxRows) return;
    throw EngineError("Project: the cell size " + Number(cellSize) + " makes the output " + output + " " +
                      Approximately(shape.columns) + " x " + Approximately(shape.rows) + " cells; a grid holds at most " +
                      Approximately(kMaxColumns) + " x " + Approximately(kMaxRows) + " (" + std::to_string(grid::kMaxTileColumns) +
                      " x " + std::to_string(grid::kMaxTileRows) + " tiles of " + std::to_string(grid::kTileWidth) +
                      " x " + std::to_string(grid::kTileHeight) + ").");
}

// The header also records a corner up to a tile and a half beyond the grid,
// so the tiles around the grid must have finite coordinates too.
void CheckEdgesAreNumbers(const std::string& output, const Shape& shape, double cellSize) {
    const double right = shape.left + shape.columns * cellSize;
    const double lowest = shape.top - (shape.rows + 2.0 * grid::kTileHeight) * cellSize;
    const double leftmost = shape.left - double{grid::kTileWidth} * cellSize;
    if (std::isfinite(right) && std::isfinite(lowest) && std::isfinite(leftmost)) return;
    throw EngineError("Project: the cell size " + Number(cellSize) + " puts the edges of the output " + output +
                      " beyond the largest number a grid can hold.");
}

double LargestCoordinate(const Shape& shape, double cellSize) {
    const double right = shape.left + shape.columns * cellSize;
    const double bottom = shape.top - shape.rows * cellSize;
    return std::max({std::fabs(shape.left), std::fabs(right), std::fabs(shape.top), std::fabs(bottom)});
}

void CheckCellsAreDistinct(const std::string& output, const Shape& shape, double cellSize) {
    const double largest = LargestCoordinate(shape, cellSize);
    const double step = std::nextafter(largest, std::numeric_limits<double>::infinity()) - largest;
    if (step * kStepsPerCell <= cellSize) return;
    throw EngineError("Project: the cell size " + Number(cellSize) + " is too small for the coordinates of the output " +
                      output + " (up to " + Approximately(largest) + "): double precision cannot place its cell edges.");
}

}  // namespace

OutputShape ShapeOutput(const std::string& output, const OutputExtent& extent, double cellSize,
                        const std::optional<RegisterPoint>& registerPoint) {
    CheckNumbers(output, extent, cellSize);
    // The counts without registration first: a registered grid has at most
    // one more cell each way, and a hopeless count needs no registering.
    CheckCellCounts(output, Unregistered(extent, cellSize), cellSize);
    const Shape shape = registerPoint ? Registered(output, extent, cellSize, *registerPoint)
                                      : Unregistered(extent, cellSize);
    CheckCellCounts(output, shape, cellSize);
    CheckEdgesAreNumbers(output, shape, cellSize);
    CheckCellsAreDistinct(output, shape, cellSize);
    return {static_cast<int>(shape.columns), static_cast<int>(shape.rows), shape.left, shape.top};
}

}  // namespace vel
