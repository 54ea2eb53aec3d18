#pragma once
// What the engine checks of an input grid's header (hdr.adf) beyond what GDAL
// checks. GDAL takes every cell type but 1 for floating point, so a corrupt
// cell type would read integer cells as floats without a word.

#include <filesystem>

namespace vel {

// Raises EngineError naming the grid when its header holds a cell type other
// than 1 (integer) or 2 (floating point). A header that cannot be read is
// left to GDAL, which refuses the grid.
void CheckInputGridHeader(const std::filesystem::path& grid);

}  // namespace vel
