/*
 * Trims the caller's string in place, and writes a completed or restored text over the whole row
 * range.
 */
#include "datasets/CellsEntry.h"

#include "common/AsciiText.h"
#include "datasets/EditableCells.h"

namespace quarnet {

std::string CellsEntry::TrimmedText() {
    value_ = TrimBlanks(value_);
    return value_;
}

std::string CellsEntry::Complete(const std::string& path) {
    WriteAndHighlight(path);
    value_ = path;
    return path;
}

void CellsEntry::WriteAndHighlight(const std::string& text) {
    // With lastRow_ below firstRow_ no cell is written.
    for (int row = firstRow_; row <= lastRow_; ++row) grid_.SetCellValue(text, column_, row);
    grid_.HighLightCells(column_, lastRow_, column_, firstRow_);
}

}  // namespace quarnet
