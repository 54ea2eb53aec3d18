#pragma once
// A grid's tables in its workspace's info folder: <GRID>.BND and <GRID>.STA
// over its dblbnd.adf and sta.adf, and <GRID>.VAT over its vat.adf, through
// which readers find its value attribute table.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/engine/info/InfoTable.h"

namespace vel::grid {

// The tables of the grid folder (its name as it is when registered); the
// value table only when valueTableRows is given.
std::vector<info::ExternalTable> GridInfoTables(const std::filesystem::path& gridFolder,
                                                std::optional<std::size_t> valueTableRows);

// Registers those tables in the info folder beside the grid, which must be
// in place under its final name, since the tables name the folder. A grid
// without a value table retires an older <GRID>.VAT of the same name. Raises
// vel::EngineError saying what failed.
void RegisterGridTables(const std::filesystem::path& gridFolder, std::optional<std::size_t> valueTableRows);

}  // namespace vel::grid
