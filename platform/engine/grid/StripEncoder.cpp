#include "platform/engine/grid/StripEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/engine/adf/BigEndian.h"
#include "platform/engine/grid/BlockEncoding.h"
#include "platform/engine/grid/GridGeometry.h"
#include "platform/engine/grid/TileWriter.h"

namespace vel::grid {

using adf::StoreBigEndian;

namespace {

// One block of the strip: the block row, its first column and how many of
// its columns lie inside the grid.
struct BlockPlace {
    // Counted from the strip's first row, not the grid's.
    int blockRow;
    int left;
    // At least 1: blocks wholly right of the grid are skipped before a BlockPlace is made.
    int width;
};

// Float cells are stored as they come, NaN too, as gdalwarp keeps it (GDAL
// reads it back as NaN); NaN is left out of the statistics, as GDAL's leave
// it out. One pass that sums, swaps the bytes and writes the payload.
// Returns the payload's bytes.
std::size_t EncodeFloatBlock(GridStrip& strip, const BlockPlace& block, std::span<RowStatistics> rows,
                             std::uint8_t* payload) {
    for (int r = 0; r < kBlockHeight; ++r) {
        const int row = block.blockRow * kBlockHeight + r;
        const float* cells = strip.Row<float>(row) + block.left;
        std::uint8_t* out = payload + r * kBlockWidth * sizeof(float);
        RowStatistics statistics = rows[row];
        for (int i = 0; i < block.width; ++i) {
            const float cell = cells[i];
            statistics.Add(cell, cell != kFloatNoData && !std::isnan(cell));
            StoreBigEndian(out + i * sizeof(float), cell);
        }
        rows[row] = statistics;
        for (int i = block.width; i < kBlockWidth; ++i) StoreBigEndian(out + i * sizeof(float), kFloatNoData);
    }
    return kFloatBlockPayload;
}

// Integer blocks are gathered first: their encoding depends on their range.
std::size_t EncodeIntegerBlock(GridStrip& strip, const BlockPlace& block, std::span<RowStatistics> rows,
                               ValueCounts* counts, std::uint8_t* payload) {
    std::int32_t cells[kCellsPerBlock];
    // Starting from the opposite extremes lets the first valid cell replace both. Cells 7,
    // no-data, 3 give lowest 3 and highest 7.
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    std::int32_t highest = std::numeric_limits<std::int32_t>::min();
    int valid = 0;
    for (int r = 0; r < kBlockHeight; ++r) {
        const int row = block.blockRow * kBlockHeight + r;
        const std::int32_t* source = strip.Row<std::int32_t>(row) + block.left;
        std::int32_t* target = cells + r * kBlockWidth;
        RowStatistics statistics = rows[row];
        for (int i = 0; i < block.width; ++i) {
            const std::int32_t cell = source[i];
            const bool isValid = cell != kIntegerNoData;
            statistics.Add(cell, isValid);
            valid += isValid;
            // A no-data cell stands in as the extreme that changes nothing, here and for highest.
            lowest = std::min(lowest, isValid ? cell : std::numeric_limits<std::int32_t>::max());
            highest = std::max(highest, isValid ? cell : std::numeric_limits<std::int32_t>::min());
            target[i] = cell;
        }
        rows[row] = statistics;
        // This padding is not counted in valid, so a block cut by the grid's edge is described
        // below as holding no-data even when its cells inside the grid are all valid.
        std::fill(target + block.width, target + kBlockWidth, kIntegerNoData);
        if (counts != nullptr) counts->AddRow(std::span(source, static_cast<std::size_t>(block.width)));
    }
    // With no valid cell, lowest and highest still hold their starting extremes; the third field
    // tells that they mean nothing.
    const BlockRange range{lowest, highest, valid > 0, valid < kCellsPerBlock};
    return EncodeBlock(std::span<const std::int32_t, kCellsPerBlock>(cells), range, payload);
}

// Where the encoder is in one tile column's bytes and words.
struct TileCursor {
    std::span<std::uint8_t> bytes;
    std::span<std::uint16_t> words;
    std::size_t byteCount = 0;
    std::size_t wordCount = 0;

    // Leaves room for the size word, which Close fills in later. The cursor does not move until
    // then.
    std::uint8_t* NextPayload() { return bytes.data() + byteCount + TileWriter::kSizeWordBytes; }
    // Frames the payload just written at NextPayload().
    void Close(std::size_t payloadBytes) {
        // The size is told in 16-bit words, so payloadBytes must be even and at most 131070. A
        // payload of 512 bytes gives the size 256 and moves the cursor on by 514 bytes.
        const auto words16 = static_cast<std::uint16_t>(payloadBytes / 2);
        StoreBigEndian(bytes.data() + byteCount, words16);
        byteCount += TileWriter::kSizeWordBytes + payloadBytes;
        words[wordCount++] = words16;
    }
};

template <typename Cell>
void EncodeCells(const GridSpec& spec, GridStrip& strip, ValueCounts* counts) {
    const int tileColumns = TileCount(spec.columns, kTileWidth);
    std::vector<TileCursor> tiles;
    tiles.reserve(static_cast<std::size_t>(tileColumns));
    for (int t = 0; t < tileColumns; ++t) tiles.push_back({strip.TileBytesRoom(t), strip.TileWordsRoom(t)});
    std::span<RowStatistics> rows = strip.RowStatisticsRoom();
    // Strips are used again for later rows, so each row starts afresh with this strip's shift
    // before a block adds to it.
    std::fill_n(rows.begin(), strip.BlockRows() * kBlockHeight, RowStatistics(strip.shift));
    for (int blockRow = 0; blockRow < strip.BlockRows(); ++blockRow) {
        for (int t = 0; t < tileColumns; ++t) {
            for (int b = 0; b < kBlocksPerTileRow; ++b) {
                const int left = t * kTileWidth + b * kBlockWidth;
                // Right of the grid: no reader asks for it, so it takes no room.
                if (left >= spec.columns) {
                    // The bare size word and its 0 in words keep the blocks countable: each tile
                    // column gets kBlocksPerTileRow entries per block row, whatever the grid's
                    // width.
                    tiles[t].Close(0);
                    continue;
                }
                // With 5 columns left from this block's first one, and blocks wider than that,
                // width is 5.
                const BlockPlace block{blockRow, left, std::min(kBlockWidth, spec.columns - left)};
                std::uint8_t* payload = tiles[t].NextPayload();
                if constexpr (std::is_same_v<Cell, float>) tiles[t].Close(EncodeFloatBlock(strip, block, rows, payload));
                else tiles[t].Close(EncodeIntegerBlock(strip, block, rows, counts, payload));
            }
        }
    }
    // Only the byte count depends on how well the blocks encode; the number of size words is fixed
    // by the strip's block rows.
    for (int t = 0; t < tileColumns; ++t) strip.SetTileBytes(t, tiles[t].byteCount);
}

}  // namespace

// A float strip leaves counts untouched.
void EncodeStrip(const GridSpec& spec, GridStrip& strip, ValueCounts* counts) {
    if (spec.cellType == CellType::Float) EncodeCells<float>(spec, strip, counts);
    else EncodeCells<std::int32_t>(spec, strip, counts);
}

}  // namespace vel::grid
