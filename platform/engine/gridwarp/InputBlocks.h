#pragma once
// The input grid's blocks, checked before any cell is read. GDAL reads a grid
// a whole block at a time and takes the block's size from hdr.adf as it is,
// so a damaged header can make a run of a three-cell grid allocate gigabytes.
// A block's payload is at most 65535 words, room for 32767 four-byte cells; a
// header that gives larger blocks describes no grid that can hold its values,
// and real grids stay far below (256 x 4 and 256 x 16 cells).

#include <string>

class GDALDataset;

namespace vel {

inline constexpr long long kMaxInputBlockCells = 65535 * 2 / 4;

// Raises EngineError naming the grid and its block size when `input`, read
// by GDAL's grid-folder driver, has blocks of more than kMaxInputBlockCells.
// Datasets of other drivers pass.
void CheckInputBlocks(GDALDataset& input, const std::string& path);

}  // namespace vel
