#pragma once
// The files that describe a grid's values beside its cells: vat.adf (each
// distinct value and its cell count) and the colour map <grid>.clr.

#include <filesystem>
#include <span>
#include <string>

#include "platform/engine/files/FolderHandle.h"
#include "platform/engine/grid/ColourMap.h"
#include "platform/engine/grid/ValueCounts.h"

namespace vel::grid {

void WriteValueTableFile(const files::FolderHandle& folder, std::span<const ValueCount> values);
// Named after the grid (its final name, which the folder being written may not have yet).
void WriteColourMapFile(const files::FolderHandle& folder, const std::string& gridName, const ColourMap& colours);

}  // namespace vel::grid
