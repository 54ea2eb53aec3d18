#pragma once
// How the writer cuts a grid into blocks and tiles.
//
// Blocks are 256 x 4 cells and a tile is 8 x 512 blocks (2048 x 2048 cells),
// the geometry found in nearly every real grid. A grid larger than one tile
// gets further tiles rather than one enlarged tile: each tile file then stays
// small (word offsets in the index are 32-bit), and a band of 4 rows is the
// only unit the writer must hold to emit whole blocks. A 256 x 4 block is at
// most 4098 payload bytes, far below the 65535-word limit of a block.

#include <string>

namespace vel::grid {

inline constexpr int kBlockWidth = 256;
inline constexpr int kBlockHeight = 4;
inline constexpr int kBlocksPerTileRow = 8;
inline constexpr int kBlocksPerTileColumn = 512;
inline constexpr int kTileWidth = kBlockWidth * kBlocksPerTileRow;
inline constexpr int kTileHeight = kBlockHeight * kBlocksPerTileColumn;
inline constexpr int kCellsPerBlock = kBlockWidth * kBlockHeight;

// Tile names have three digits for the tile column and, from the third tile
// row on, three digits for the tile row less one.
inline constexpr int kMaxTileColumns = 999;
inline constexpr int kMaxTileRows = 1001;

// Tiles needed to cover cells cells with tiles of tileSize cells.
int TileCount(int cells, int tileSize);

// The base name of the files of tile (tileColumn, tileRow), both counted from
// 0 at the top-left: the data file is base + ".adf", the index base + "x.adf".
std::string TileBaseName(int tileColumn, int tileRow);

}  // namespace vel::grid
