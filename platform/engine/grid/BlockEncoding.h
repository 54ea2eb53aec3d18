#pragma once
// The payload of one block: its cells, row by row, as the tile data file
// stores them. An empty payload means an integer block without any valid
// cell, which the tile keeps as a bare zero size word.

#include <cstdint>
#include <span>
#include <vector>

namespace vel::grid {

// Float blocks are always stored raw and in full, even without a valid cell:
// readers know no compressed float block, and GDAL fills an empty float block
// with the integer no-data bits (a tiny negative float), not float no-data.
std::vector<std::uint8_t> EncodeBlock(std::span<const float> cells);

// Integer blocks are stored in the smallest of a constant block, 8- or 16-bit
// literal runs with no-data runs, and raw 32-bit values.
std::vector<std::uint8_t> EncodeBlock(std::span<const std::int32_t> cells);

}  // namespace vel::grid
