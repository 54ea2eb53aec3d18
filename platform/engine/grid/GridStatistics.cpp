/*
 * Finds the value by which a grid's statistics are shifted, and folds row totals into the grid's
 * minimum, maximum, mean and standard deviation. AddRow takes the rows one by one, and Summarize
 * works out the results from the totals so far without changing them. The sums are of value minus
 * shift, so rows with valid cells must all have been summed with the same shift.
 */
#include "platform/engine/grid/GridStatistics.h"

#include <cmath>

#include "platform/engine/grid/GridSpec.h"

namespace vel::grid {

std::optional<double> FirstValidValue(std::span<const float> cells) {
    // The layout has no NaN: a float cell that is not a number has no data.
    const auto found =
        std::find_if(cells.begin(), cells.end(), [](float cell) { return cell != kFloatNoData && !std::isnan(cell); });
    if (found == cells.end()) return std::nullopt;
    return *found;
}

std::optional<double> FirstValidValue(std::span<const std::int32_t> cells) {
    const auto found = std::find_if(cells.begin(), cells.end(), [](std::int32_t cell) { return cell != kIntegerNoData; });
    if (found == cells.end()) return std::nullopt;
    return *found;
}

void GridStatistics::AddRow(const RowStatistics& row) {
    if (row.count_ > 0) {
        if (count_ == 0) {
            // The first row with valid cells supplies the shift that Summarize adds back to the
            // mean.
            shift_ = row.shift_;
            minimum_ = row.minimum_;
            maximum_ = row.maximum_;
        } else {
            minimum_ = std::min(minimum_, row.minimum_);
            maximum_ = std::max(maximum_, row.maximum_);
        }
        count_ += row.count_;
    }
    sum_ += row.sum_;
    sumOfSquares_ += row.sumOfSquares_;
}

GridSummary GridStatistics::Summarize() const {
    GridSummary summary;
    summary.validCells = count_;
    if (count_ == 0) return summary;
    const auto n = static_cast<long double>(count_);
    const long double meanShifted = sum_ / n;
    // Mean of the squares minus square of the mean, which a shift does not alter. Cells 10, 12 and
    // 14 with shift 10 have sum 6 and squares 20, so 20/3 - 2*2 is about 2.67. Rounding can push
    // the difference of nearly equal cells just below zero, where the square root would be NaN.
    const long double variance = std::max<long double>(0, sumOfSquares_ / n - meanShifted * meanShifted);
    summary.minimum = minimum_;
    summary.maximum = maximum_;
    summary.mean = static_cast<double>(shift_ + meanShifted);
    summary.standardDeviation = static_cast<double>(std::sqrt(variance));
    return summary;
}

}  // namespace vel::grid
