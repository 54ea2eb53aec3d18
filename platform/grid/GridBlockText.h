#pragma once
// A block of grid cells as text, the way spreadsheets and text editors
// exchange it through the clipboard: one line per row, cells separated by a
// tab.

#include <string>
#include <vector>

namespace quarnet {

class BatchGridModel;

using GridBlockLines = std::vector<std::vector<std::string>>;

// The cells of the block, each line ended by a line feed.
std::string BlockToText(const BatchGridModel& grid, int firstColumn, int firstRow, int lastColumn, int lastRow);

// The lines of the text and their cells. Line ends may be LF or CR LF; the
// line feed that ends the text starts no further line.
GridBlockLines TextToBlock(const std::string& text);

}  // namespace quarnet
