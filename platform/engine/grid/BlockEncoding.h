#pragma once
// The payload of one block: its cells, row by row, as the tile data file
// stores them. Payloads are written into room the caller holds, so that
// encoding a grid allocates nothing per block.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/engine/grid/GridGeometry.h"

namespace vel::grid {

// Float blocks are always stored raw and in full, even without a valid cell:
// readers know no compressed float block, and GDAL fills an empty float block
// with the integer no-data bits (a tiny negative float), not float no-data.
inline constexpr std::size_t kFloatBlockPayload = 4 * kCellsPerBlock;

// The largest integer payload: block type, minimum length, raw 32-bit cells.
inline constexpr std::size_t kLargestBlockPayload = 2 + 4 * kCellsPerBlock;

// What the encoding of an integer block depends on, gathered as its cells are.
struct BlockRange {
    std::int32_t minimum = 0;  // of the valid cells
    std::int32_t maximum = 0;
    bool anyValid = false;
    bool anyNoData = false;
};

// Integer blocks are stored in the smallest of a constant block, 8- or 16-bit
// literal runs with no-data runs, and raw 32-bit values. Writes the payload
// at payload, which has room for kLargestBlockPayload bytes, and returns its
// size: 0 for a block without any valid cell, which the tile keeps as a bare
// zero size word.
std::size_t EncodeBlock(std::span<const std::int32_t, kCellsPerBlock> cells, const BlockRange& range,
                        std::uint8_t* payload);

}  // namespace vel::grid
