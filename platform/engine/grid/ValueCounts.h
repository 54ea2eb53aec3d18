#pragma once
// How many cells hold each value of an integer grid, gathered row by row as
// the rows stream past: the contents of its value attribute table. Memory
// grows with the number of distinct values, not with the grid. Each thread
// that encodes rows counts its own; the counts are merged at the end.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace vel::grid {

struct ValueCount {
    std::int32_t value = 0;
    std::uint64_t count = 0;

    bool operator==(const ValueCount&) const = default;
};

class ValueCounts {
public:
    // Adds the cells of a row or of a piece of one, leaving out no-data cells.
    void AddRow(std::span<const std::int32_t> row);
    void Merge(const ValueCounts& other);

    std::size_t Distinct() const { return counts_.size(); }
    // Ascending by value.
    std::vector<ValueCount> Sorted() const;

private:
    std::unordered_map<std::int32_t, std::uint64_t> counts_;
};

}  // namespace vel::grid
