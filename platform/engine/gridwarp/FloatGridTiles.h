#pragma once
// Windows of a floating-point input grid read straight from its tile files,
// block by block, as GDAL reads them: a block's payload is its cells as
// big-endian floats, and a block that is empty or past the end of its tile's
// index holds no data. GDAL reads the grid's small blocks one at a time
// through its block cache and one lock, which took longer than resampling
// the cells; these reads go on from any number of threads at once.
//
// Whatever GDAL would warn about or refuse (a tile file missing, an index or
// a block that cannot be read whole, a block whose sizes disagree) fails the
// read, and the caller reads that window through GDAL, which says so.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/FileDescriptor.h"

namespace vel {

class FloatGridTiles {
public:
    // None for a grid that is not floating point or whose header or tile
    // indexes cannot be read.
    static std::unique_ptr<FloatGridTiles> Open(const std::filesystem::path& grid, int columns, int rows);
    FloatGridTiles(const FloatGridTiles&) = delete;
    FloatGridTiles& operator=(const FloatGridTiles&) = delete;

    // The window's cells into data, spacings in bytes; false when a block
    // could not be read as GDAL reads it.
    bool ReadWindow(int left, int top, int width, int height, void* data, std::ptrdiff_t pixelSpacing,
                    std::ptrdiff_t lineSpacing) const;

private:
    struct Block {
        std::uint32_t offsetWords = 0;
        std::uint32_t sizeWords = 0;
    };
    struct Tile {
        FileDescriptor data;  // the data file, none when missing
        std::vector<Block> index;
    };
    struct Geometry {
        int columns = 0, rows = 0;
        int blockWidth = 0, blockHeight = 0;
        int blocksAcross = 0, blocksDown = 0;  // in a tile
        int tilesAcross = 0, tilesDown = 0;
    };

    explicit FloatGridTiles(const Geometry& geometry) : geometry_(geometry) {}
    bool ReadBlockInto(int blockColumn, int blockRow, int left, int top, int width, int height, void* data,
                       std::ptrdiff_t pixelSpacing, std::ptrdiff_t lineSpacing, std::vector<std::uint8_t>& payload) const;

    Geometry geometry_;
    std::vector<Tile> tiles_;  // row by row
};

}  // namespace vel
