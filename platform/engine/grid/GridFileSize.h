#pragma once
// What a grid takes on disk before it is written. Only float grids can be
// told: their blocks are stored raw, 4 bytes a cell, while integer blocks
// shrink by their content.

#include <cstdint>

#include "platform/engine/grid/GridSpec.h"

namespace vel::grid {

// The bytes of the files GridWriter makes for a float grid of spec, prj.adf
// aside: the tiles with their framing and indexes, and the header, bounds and
// statistics files. At most a few index entries per tile above the real size
// (the writer leaves out those of trailing empty blocks).
std::uint64_t FloatGridBytes(const GridSpec& spec);

}  // namespace vel::grid
