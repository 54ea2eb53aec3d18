#pragma once
// What travels with a grid's cells to the projected grid: its colour map,
// and, for an integer grid whose cells keep their values, a value attribute
// table recounted from the cells written. Its tables are registered in the
// output workspace's info folder once the grid is in place.

#include <gdal_priv.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/grid/ColourMap.h"
#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/gridwarp/GridRequest.h"

namespace vel {

class MessageList;

namespace grid {
class GridWriter;
}

class GridCompanions {
public:
    GridCompanions(GDALRasterBand& input, grid::CellType outputType, Resampling resampling);

    // Asks the writer for the colour map and the value table; gridName is
    // the output's final name.
    void Prepare(grid::GridWriter& writer, const std::string& gridName) const;

    // Once the grid is in place under its final name: registers its tables
    // and says what was kept. A failed registration is a warning, since the
    // grid itself is complete.
    void Complete(const std::filesystem::path& grid, std::optional<std::size_t> valueTableRows,
                  MessageList& out) const;

private:
    grid::ColourMap colours_;
    bool integerCells_;
    Resampling resampling_;
};

}  // namespace vel
