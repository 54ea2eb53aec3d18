#pragma once
// Minimum, maximum, mean and population standard deviation of the valid cells
// of a grid. NaN cells are left out, as GDAL's statistics leave them out;
// infinite cells count, so the mean of a grid that holds some is infinite
// (NaN when it holds both) and its standard deviation NaN. Each row is
// summed on its own, left to right, by whichever thread encodes it; the
// rows' totals are then added in row order. Both orders are fixed, so the
// statistics of the same cells are the same to the last bit however the
// work was spread.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace vel::grid {

struct GridSummary {
    std::uint64_t validCells = 0;
    // All four are 0 for a grid without any valid cell.
    double minimum = 0;
    double maximum = 0;
    double mean = 0;
    double standardDeviation = 0;
};

// The totals of one row, its cells added left to right (in one or several
// pieces). Sums are taken of value - shift, with the same shift for the whole
// grid (its first finite valid value), which keeps the sum of squares
// accurate when the values lie far from zero.
class RowStatistics {
public:
    explicit RowStatistics(double shift = 0) : shift_(shift) {}

    // Without a branch: a cell without data leaves every total as it is.
    void Add(double value, bool valid) {
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        count_ += valid;
        minimum_ = std::min(minimum_, valid ? value : kInfinity);
        maximum_ = std::max(maximum_, valid ? value : -kInfinity);
        const double shifted = valid ? value - shift_ : 0.0;
        sum_ += shifted;
        sumOfSquares_ += shifted * shifted;
    }

private:
    friend class GridStatistics;

    double shift_;
    std::uint64_t count_ = 0;
    // A tie keeps the value met first, as one running minimum over the grid would.
    double minimum_ = std::numeric_limits<double>::infinity();
    double maximum_ = -std::numeric_limits<double>::infinity();
    double sum_ = 0;
    double sumOfSquares_ = 0;
};

// The shift of a grid: its first finite valid cell, row by row; none while
// every cell seen has no data or is infinite.
std::optional<double> FirstValidValue(std::span<const float> cells);
std::optional<double> FirstValidValue(std::span<const std::int32_t> cells);

class GridStatistics {
public:
    // The rows in grid order, top row first.
    void AddRow(const RowStatistics& row);

    GridSummary Summarize() const;

private:
    std::uint64_t count_ = 0;
    double shift_ = 0;
    double minimum_ = 0;
    double maximum_ = 0;
    // Each row's double sums are added in long double, so rounding does not
    // grow with the number of rows.
    long double sum_ = 0;
    long double sumOfSquares_ = 0;
};

}  // namespace vel::grid
