#pragma once
// Encodes a strip: each of its blocks into its tile column's bytes, the
// statistics of each of its rows and, when asked, the counts of its values,
// in one pass over its cells. Blocks are taken block row by block row, left
// to right, so each row's cells are summed left to right.

#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/grid/GridStrip.h"
#include "platform/engine/grid/ValueCounts.h"

namespace vel::grid {

// The strip holds whole block rows of spec's cell type; counts may be null.
void EncodeStrip(const GridSpec& spec, GridStrip& strip, ValueCounts* counts);

}  // namespace vel::grid
