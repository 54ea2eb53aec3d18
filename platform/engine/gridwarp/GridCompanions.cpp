/*
 * Carries a grid's colour map over to its projection and sees to the value attribute table. The
 * constructor copies the colours from the input band, Prepare instructs the writer before the
 * cells are written, and Complete reports and registers the tables under the grid's final path.
 * The row count given to Complete decides what it says of the value table.
 */
#include "platform/engine/gridwarp/GridCompanions.h"

#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/WarningPrefix.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/grid/GridInfoTables.h"
#include "platform/engine/grid/GridWriter.h"

namespace vel {
namespace {

// The colour map file holds red, green and blue only; an entry that is
// fully transparent is a gap in GDAL's table and stays one.
grid::ColourMap ColourMapOf(GDALRasterBand& band) {
    grid::ColourMap colours;
    const GDALColorTable* table = band.GetColorTable();
    // In the other palettes the components are not red, green and blue. The empty map returned
    // here makes Prepare and Complete pass over the colours.
    if (table == nullptr || table->GetPaletteInterpretation() != GPI_RGB) return colours;
    for (int value = 0; value < table->GetColorEntryCount(); ++value) {
        const GDALColorEntry* entry = table->GetColorEntry(value);
        if (entry->c4 == 0) continue;
        // The value is stored with its colour because skipped entries leave gaps: if entry 1 is
        // transparent, 0 and 2 keep their own numbers.
        colours.push_back({value, static_cast<std::uint8_t>(entry->c1), static_cast<std::uint8_t>(entry->c2),
                           static_cast<std::uint8_t>(entry->c3)});
    }
    return colours;
}

std::string Count(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

GridCompanions::GridCompanions(GDALRasterBand& input, grid::CellType outputType, Resampling resampling)
    : colours_(ColourMapOf(input)), integerCells_(outputType == grid::CellType::Integer), resampling_(resampling) {}

void GridCompanions::Prepare(grid::GridWriter& writer, const std::string& gridName) const {
    if (!colours_.empty()) writer.SetColourMap(gridName, colours_);
    // Interpolation makes values the input never held: a table of them would describe nothing.
    if (integerCells_ && resampling_ == Resampling::Nearest) writer.KeepValueTable();
}

void GridCompanions::Complete(const std::filesystem::path& grid, std::optional<std::size_t> valueTableRows,
                              MessageList& out) const {
    if (!colours_.empty()) {
        out.Add("Project: the colour map of " + Count(colours_.size(), "entry", "entries") + " was kept.");
    }
    // A float grid without a row count gets no message, as only integer grids can have the table.
    if (valueTableRows) {
        out.Add("Project: a value attribute table of " + Count(*valueTableRows, "value", "values") +
                " was written, counted from the projected cells.");
    } else if (integerCells_) {
        out.Add(std::string("Project: no value attribute table was written: ") + GridRequest::MethodName(resampling_) +
                " resampling made new cell values.");
    }
    try {
        // Comes last, so the lines on what was kept are already in the messages if it throws.
        grid::RegisterGridTables(grid, valueTableRows);
    } catch (const std::exception& e) {
        out.Add(std::string(kWarningPrefix) + "Project: the tables of " + grid.string() +
                " were not registered in its workspace's info folder (" + e.what() + "); the grid itself is complete.");
    }
}

}  // namespace vel
