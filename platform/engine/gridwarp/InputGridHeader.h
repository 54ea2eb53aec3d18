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

// GDAL opens a grid's files, and its workspace's info tables, by name,
// following links and waiting on a FIFO. Before it does, raises EngineError
// naming the file when one of the grid folder's entries is a link or not a
// regular file (nor a folder), or when arc.dir or an arcNNNN file of the
// info folder beside it is not a regular file: a link put there by another
// user could publish a file only this user may read in the output, and a
// FIFO would hold the run.
void CheckInputGridFiles(const std::filesystem::path& grid);

}  // namespace vel
