#pragma once
// What GDAL reads of a dataset beside its cells: the value attribute table
// and the colour table. Each call opens the dataset afresh; no .aux.xml is
// read or written, so only the dataset's own files count.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace quarnet::testing {

// Cell value to cell count.
using ValueCounts = std::map<std::int64_t, std::int64_t>;

// The VALUE and COUNT columns of band 1's table; none when GDAL finds no table.
std::optional<ValueCounts> ReadValueTableWithGdal(const std::filesystem::path& dataset);

struct Colour {
    short red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const Colour&) const = default;
};
// Band 1's colour table, entry by entry; empty when it has none.
std::vector<Colour> ReadColourTableWithGdal(const std::filesystem::path& dataset);

// Counts the valid cells of band 1 by value, as GDAL reads them.
ValueCounts CountCellsWithGdal(const std::filesystem::path& dataset);

}  // namespace quarnet::testing
