#pragma once
// Minimum, maximum, mean and population standard deviation of the valid cells
// of a grid, gathered row by row as the rows stream past.

#include <cstdint>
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

class GridStatistics {
public:
    // Adds the cells of one row, leaving out no-data cells.
    void AddRow(std::span<const float> row);
    void AddRow(std::span<const std::int32_t> row);

    GridSummary Summarize() const;

private:
    template <typename Cell>
    void Add(std::span<const Cell> row, Cell noData);

    // Sums are taken of value - shift_ (shift_ = the first valid value), which
    // keeps the sum of squares accurate when the values lie far from zero.
    std::uint64_t count_ = 0;
    double shift_ = 0;
    double minimum_ = 0;
    double maximum_ = 0;
    long double sum_ = 0;
    long double sumOfSquares_ = 0;
};

}  // namespace vel::grid
