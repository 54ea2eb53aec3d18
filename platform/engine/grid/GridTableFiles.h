#pragma once
// The files that describe a grid's values beside its cells: vat.adf (each
// distinct value and its cell count) and the colour map <grid>.clr.

#include <filesystem>
#include <span>
#include <string>

#include "platform/engine/grid/ColourMap.h"
#include "platform/engine/grid/ValueCounts.h"

namespace vel::grid {

void WriteValueTableFile(const std::filesystem::path& folder, std::span<const ValueCount> values);
// Named after the grid (its final name, which the folder being written may not have yet).
void WriteColourMapFile(const std::filesystem::path& folder, const std::string& gridName, const ColourMap& colours);

}  // namespace vel::grid
