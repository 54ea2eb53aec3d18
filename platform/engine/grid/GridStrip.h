#pragma once
// A strip of a grid on its way to the tiles: a run of rows, handed over by
// the caller, that its encoder turns into each tile column's blocks and the
// statistics of each row. A strip holds whole block rows (the rows after the
// grid's last one have no data) and never reaches into the next tile row.
// Its buffers are made once, at the largest size, and serve strip after strip.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/engine/grid/GridGeometry.h"
#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/grid/GridStatistics.h"

namespace vel::grid {

class GridStrip {
public:
    GridStrip(const GridSpec& spec, int capacityRows);

    // Starts the strip over at grid row firstRow, with room for at most limitRows rows.
    void Reset(int firstRow, int limitRows);

    int FirstRow() const { return firstRow_; }
    // Grid rows held so far.
    int Rows() const { return rows_; }
    int LimitRows() const { return limitRows_; }
    int BlockRows() const { return (rows_ + kBlockHeight - 1) / kBlockHeight; }
    bool Full() const { return rows_ == limitRows_; }

    template <typename Cell>
    Cell* Row(int row) {
        return Cells<Cell>() + static_cast<std::size_t>(row) * columns_;
    }
    template <typename Cell>
    std::span<const Cell> HeldCells() const {
        return {ConstCells<Cell>(), static_cast<std::size_t>(rows_) * columns_};
    }
    // Copies rowCount rows after those held.
    template <typename Cell>
    void Append(const Cell* values, int rowCount);
    // Moves the rows after the first keptRows ones to the start of other.
    template <typename Cell>
    void MoveRowsAfter(int keptRows, GridStrip& other);
    // Fills the rest of the last block row with no-data cells.
    template <typename Cell>
    void PadLastBlockRow();

    // What the encoder makes of it. Tile column t's blocks, each payload after
    // its size word, and the size of each payload in words.
    std::span<std::uint8_t> TileBytesRoom(int tileColumn);
    std::span<const std::uint8_t> TileBytes(int tileColumn) const;
    void SetTileBytes(int tileColumn, std::size_t bytes) { tileBytes_[tileColumn] = bytes; }
    std::span<std::uint16_t> TileWordsRoom(int tileColumn);
    std::span<const std::uint16_t> TileWords(int tileColumn) const;
    std::span<RowStatistics> RowStatisticsRoom() { return {rowStatistics_.data(), rowStatistics_.size()}; }
    std::span<const RowStatistics> HeldRowStatistics() const { return {rowStatistics_.data(), std::size_t(rows_)}; }

    // Set when the strip is handed to the encoders.
    std::uint64_t sequence = 0;
    double shift = 0;  // of the grid's statistics
    // How many consumers are still to take the encoded strip.
    std::atomic<int> handOnsLeft{0};

private:
    template <typename Cell>
    Cell* Cells() {
        if constexpr (std::is_same_v<Cell, float>) return floats_.get();
        else return integers_.get();
    }
    template <typename Cell>
    const Cell* ConstCells() const {
        if constexpr (std::is_same_v<Cell, float>) return floats_.get();
        else return integers_.get();
    }

    std::size_t columns_;
    int capacityRows_;
    int tileColumns_;
    int firstRow_ = 0;
    int rows_ = 0;
    int limitRows_ = 0;
    // Not zero-filled: only what is written is ever read.
    std::unique_ptr<float[]> floats_;
    std::unique_ptr<std::int32_t[]> integers_;
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t tileByteRoom_;
    std::vector<std::size_t> tileBytes_;
    std::unique_ptr<std::uint16_t[]> words_;
    std::size_t tileWordRoom_;
    std::vector<RowStatistics> rowStatistics_;
};

}  // namespace vel::grid
