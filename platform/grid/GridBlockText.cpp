/*
 * Writes a block of cells row by row as tab-separated text, and splits such text into rows, which
 * may differ in length.
 */
#include "platform/grid/GridBlockText.h"

#include "batch/BatchGridModel.h"
#include "common/TextSplit.h"

namespace quarnet {

std::string BlockToText(const BatchGridModel& grid, int firstColumn, int firstRow, int lastColumn, int lastRow) {
    std::string text;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (column > firstColumn) text += '\t';
            text += grid.GetCellValue(column, row);
        }
        text += '\n';
    }
    return text;
}

GridBlockLines TextToBlock(const std::string& text) {
    std::vector<std::string> lines = SplitAt(text, "\n");
    // "a", "b", each with its line feed, split into "a", "b" and an empty piece; just that last
    // one goes, so blank lines above it stay rows.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    GridBlockLines block;
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        block.push_back(SplitAt(line, "\t"));
    }
    return block;
}

}  // namespace quarnet
