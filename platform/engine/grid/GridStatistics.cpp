/*
 * Turns the totals of single rows into the summary of a whole grid. FirstValidValue finds the
 * shift that is subtracted from the values before they are summed, AddRow merges the rows, and
 * Summarize adds the shift back to the mean. Rows holding finite values must share one shift,
 * since their sums are added as they are.
 */
#include "platform/engine/grid/GridStatistics.h"

#include <cmath>

#include "platform/engine/grid/GridSpec.h"

namespace vel::grid {

std::optional<double> FirstValidValue(std::span<const float> cells) {
    // An infinite shift would make every finite cell's sum infinite or NaN.
    const auto found =
        std::find_if(cells.begin(), cells.end(), [](float cell) { return cell != kFloatNoData && std::isfinite(cell); });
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
        // The first row with a counted cell sets the extremes, as the zeros they start from would
        // otherwise pass for cell values.
        if (count_ == 0) {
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
    // Cells 100, 102 and 104 with shift 100 have sums 6 and 20: the mean is 100 + 2, the variance
    // 20/3 - 4 = 2.67. The shift does not affect the variance.
    const long double meanShifted = sum_ / n;
    // Rounding may take a tiny variance below 0; infinite cells leave it NaN, as GDAL's statistics do.
    const long double difference = sumOfSquares_ / n - meanShifted * meanShifted;
    const long double variance = difference < 0 ? 0 : difference;
    summary.minimum = minimum_;
    summary.maximum = maximum_;
    summary.mean = static_cast<double>(shift_ + meanShifted);
    summary.standardDeviation = static_cast<double>(std::sqrt(variance));
    return summary;
}

}  // namespace vel::grid
