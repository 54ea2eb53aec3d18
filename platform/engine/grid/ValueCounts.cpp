/*
 * Counts the cells of each value in a hash map, so that counts gathered on separate threads can be
 * added up and then listed in order.
 */
#include "platform/engine/grid/ValueCounts.h"

#include <algorithm>

#include "platform/engine/grid/GridSpec.h"

namespace vel::grid {

void ValueCounts::AddRow(std::span<const std::int32_t> row) {
    // Neighbouring cells mostly share their value: one look-up per run.
    for (std::size_t start = 0; start < row.size();) {
        const std::int32_t value = row[start];
        std::size_t end = start + 1;
        while (end < row.size() && row[end] == value) ++end;
        // The row 4 4 9 adds 2 to value 4 and 1 to value 9; a new value starts from zero.
        if (value != kIntegerNoData) counts_[value] += end - start;
        start = end;
    }
}

void ValueCounts::Merge(const ValueCounts& other) {
    for (const auto& [value, count] : other.counts_) counts_[value] += count;
}

std::vector<ValueCount> ValueCounts::Sorted() const {
    std::vector<ValueCount> sorted;
    sorted.reserve(counts_.size());
    for (const auto& [value, count] : counts_) sorted.push_back({value, count});
    // The map has no order of its own; its values are distinct, so this order is the same however
    // the rows were shared out.
    std::sort(sorted.begin(), sorted.end(), [](const ValueCount& a, const ValueCount& b) { return a.value < b.value; });
    return sorted;
}

}  // namespace vel::grid
