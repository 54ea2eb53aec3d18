#include "platform/engine/grid/GridStatistics.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/grid/GridSpec.h"

namespace vel::grid {

void GridStatistics::AddRow(std::span<const float> row) { Add(row, kFloatNoData); }

void GridStatistics::AddRow(std::span<const std::int32_t> row) { Add(row, kIntegerNoData); }

template <typename Cell>
void GridStatistics::Add(std::span<const Cell> row, Cell noData) {
    // One row is summed in double and then added to the long double totals,
    // so rounding does not grow with the number of rows.
    double rowSum = 0;
    double rowSumOfSquares = 0;
    for (Cell cell : row) {
        if (cell == noData) continue;
        const double value = static_cast<double>(cell);
        if (count_ == 0) shift_ = minimum_ = maximum_ = value;
        ++count_;
        minimum_ = std::min(minimum_, value);
        maximum_ = std::max(maximum_, value);
        const double shifted = value - shift_;
        rowSum += shifted;
        rowSumOfSquares += shifted * shifted;
    }
    sum_ += rowSum;
    sumOfSquares_ += rowSumOfSquares;
}

GridSummary GridStatistics::Summarize() const {
    GridSummary summary;
    summary.validCells = count_;
    if (count_ == 0) return summary;
    const auto n = static_cast<long double>(count_);
    const long double meanShifted = sum_ / n;
    const long double variance = std::max<long double>(0, sumOfSquares_ / n - meanShifted * meanShifted);
    summary.minimum = minimum_;
    summary.maximum = maximum_;
    summary.mean = static_cast<double>(shift_ + meanShifted);
    summary.standardDeviation = static_cast<double>(std::sqrt(variance));
    return summary;
}

}  // namespace vel::grid
