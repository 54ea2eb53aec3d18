/*
 * Builds a grid one row at a time, starting at row 0: the function that matches the grid's cell
 * type fills a row buffer, and a GridWriter takes each row as soon as it is full. The other
 * function is not called.
 */
#include "tests/platform/engine/GeneratedGrid.h"

#include <vector>

#include "platform/engine/grid/GridWriter.h"

namespace vel::testing {

std::filesystem::path WriteGeneratedGrid(const std::filesystem::path& folder, const grid::GridSpec& spec,
                                         const std::function<float(int row, int column)>& floatCell,
                                         const std::function<std::int32_t(int row, int column)>& integerCell) {
    grid::GridWriter writer(folder, spec);
    std::vector<float> floats(static_cast<std::size_t>(spec.columns));
    std::vector<std::int32_t> integers(static_cast<std::size_t>(spec.columns));
    for (int row = 0; row < spec.rows; ++row) {
        if (spec.cellType == grid::CellType::Float) {
            for (int column = 0; column < spec.columns; ++column) floats[column] = floatCell(row, column);
            writer.WriteRows(1, floats.data());
        } else {
            for (int column = 0; column < spec.columns; ++column) integers[column] = integerCell(row, column);
            writer.WriteRows(1, integers.data());
        }
    }
    // Finish follows the last row, so the folder is returned only after writing has ended.
    writer.Finish();
    return folder;
}

}  // namespace vel::testing
