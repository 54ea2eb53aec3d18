/*
 * Holds a run of grid rows together with the encoded output made from them, in buffers allocated
 * once and reused. Rows are appended, the last block row is padded, and each tile column then has
 * its own region of the byte and word buffers, so columns do not overlap. Reset rewinds the row
 * counts but leaves old cells, byte sizes and statistics in place until they are overwritten.
 * Callers keep their appends within LimitRows().
 */
#include "platform/engine/grid/GridStrip.h"

#include <algorithm>

#include "platform/engine/grid/BlockEncoding.h"
#include "platform/engine/grid/TileWriter.h"

namespace vel::grid {
namespace {

template <typename Cell>
constexpr Cell NoDataOf() {
    if constexpr (std::is_same_v<Cell, float>) return kFloatNoData;
    else return kIntegerNoData;
}

}  // namespace

GridStrip::GridStrip(const GridSpec& spec, int capacityRows)
    : columns_(static_cast<std::size_t>(spec.columns)),
      capacityRows_(capacityRows),
      tileColumns_(TileCount(spec.columns, kTileWidth)),
      tileBytes_(static_cast<std::size_t>(tileColumns_)),
      rowStatistics_(static_cast<std::size_t>(capacityRows)) {
    const std::size_t cells = static_cast<std::size_t>(capacityRows) * columns_;
    // One of the two cell buffers is made and the other stays null, so the Cell type of later
    // calls must match the spec's cell type.
    if (spec.cellType == CellType::Float) floats_ = std::make_unique_for_overwrite<float[]>(cells);
    else integers_ = std::make_unique_for_overwrite<std::int32_t[]>(cells);
    // The division counts whole block rows, so capacityRows has to be a multiple of kBlockHeight
    // for a padded last block row to fit.
    const std::size_t blocks = static_cast<std::size_t>(capacityRows / kBlockHeight) * kBlocksPerTileRow;
    // Worst case for each block: its size word and the largest payload.
    tileByteRoom_ = blocks * (TileWriter::kSizeWordBytes + kLargestBlockPayload);
    tileWordRoom_ = blocks;
    bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(tileByteRoom_ * tileColumns_);
    words_ = std::make_unique_for_overwrite<std::uint16_t[]>(tileWordRoom_ * tileColumns_);
}

void GridStrip::Reset(int firstRow, int limitRows) {
    firstRow_ = firstRow;
    rows_ = 0;
    limitRows_ = std::min(limitRows, capacityRows_);
}

template <typename Cell>
void GridStrip::Append(const Cell* values, int rowCount) {
    std::copy_n(values, static_cast<std::size_t>(rowCount) * columns_, Row<Cell>(rows_));
    rows_ += rowCount;
}

template <typename Cell>
void GridStrip::MoveRowsAfter(int keptRows, GridStrip& other) {
    // With 10 rows held and keptRows 8, rows 8 and 9 are appended to other and 8 stay here. other
    // must be a different strip with room for them.
    other.Append(Row<Cell>(keptRows), rows_ - keptRows);
    rows_ = keptRows;
}

template <typename Cell>
void GridStrip::PadLastBlockRow() {
    // Were blocks 4 rows high, 6 held rows would make 2 block rows, so end is 8 and rows 6 and 7
    // are filled. rows_ stays at 6, which keeps the padding out of HeldCells() and
    // HeldRowStatistics().
    const int end = BlockRows() * kBlockHeight;
    std::fill(Row<Cell>(rows_), Row<Cell>(end), NoDataOf<Cell>());
}

std::span<std::uint8_t> GridStrip::TileBytesRoom(int tileColumn) {
    return {bytes_.get() + tileByteRoom_ * tileColumn, tileByteRoom_};
}

std::span<const std::uint8_t> GridStrip::TileBytes(int tileColumn) const {
    return {bytes_.get() + tileByteRoom_ * tileColumn, tileBytes_[tileColumn]};
}

std::span<std::uint16_t> GridStrip::TileWordsRoom(int tileColumn) {
    return {words_.get() + tileWordRoom_ * tileColumn, tileWordRoom_};
}

std::span<const std::uint16_t> GridStrip::TileWords(int tileColumn) const {
    // One word for each block of the rows held, which can be fewer than the room allows.
    return {words_.get() + tileWordRoom_ * tileColumn, static_cast<std::size_t>(BlockRows()) * kBlocksPerTileRow};
}

template void GridStrip::Append(const float*, int);
template void GridStrip::Append(const std::int32_t*, int);
template void GridStrip::MoveRowsAfter<float>(int, GridStrip&);
template void GridStrip::MoveRowsAfter<std::int32_t>(int, GridStrip&);
template void GridStrip::PadLastBlockRow<float>();
template void GridStrip::PadLastBlockRow<std::int32_t>();

}  // namespace vel::grid
