#include "platform/engine/grid/GridFileSize.h"

#include "platform/engine/grid/GridGeometry.h"
#include "platform/engine/grid/GridHeaderFiles.h"
#include "platform/engine/grid/TileWriter.h"

namespace vel::grid {

std::uint64_t FloatGridBytes(const GridSpec& spec) {
    const std::uint64_t tileColumns = TileCount(spec.columns, kTileWidth);
    const std::uint64_t tiles = tileColumns * TileCount(spec.rows, kTileHeight);
    // Every row of blocks has kBlocksPerTileRow blocks in each tile; those
    // right of the grid are empty and only take their size word.
    const std::uint64_t blockRows = TileCount(spec.rows, kBlockHeight);
    const std::uint64_t blocks = blockRows * tileColumns * kBlocksPerTileRow;
    const std::uint64_t fullBlocks = blockRows * TileCount(spec.columns, kBlockWidth);
    const std::uint64_t data = tiles * TileWriter::kFileHeaderBytes + blocks * TileWriter::kSizeWordBytes +
                               fullBlocks * kCellsPerBlock * sizeof(float);
    const std::uint64_t indexes = tiles * TileWriter::kFileHeaderBytes + blocks * TileWriter::kIndexEntryBytes;
    return data + indexes + kHeaderFileBytes + kBoundsFileBytes + kStatisticsFileBytes;
}

}  // namespace vel::grid
