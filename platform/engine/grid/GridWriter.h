#pragma once
// Writes a grid in the grid folder layout (hdr.adf, w001001.adf,
// w001001x.adf, dblbnd.adf, sta.adf and, when asked for, prj.adf, vat.adf and
// the colour map) as its rows arrive, top row first. The rows are encoded on
// worker threads while the caller makes the next ones; the writer holds about
// one call's rows at a time (32 M cells at most), so a grid of any size is
// written in bounded memory.
// The files are the same, byte for byte, however many threads encode them
// and however the rows are handed over.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/files/FolderHandle.h"
#include "platform/engine/grid/ColourMap.h"
#include "platform/engine/grid/GridSpec.h"

namespace vel::grid {

class GridWriter {
public:
    // Creates folder, which must not exist yet (its parent must). Raises
    // vel::EngineError when it cannot, or when the GridSpec is not a valid grid.
    GridWriter(const std::filesystem::path& folder, const GridSpec& spec);
    // Writes into a new, empty folder already made (every file is made
    // relative to it, whatever happens to its name meanwhile).
    GridWriter(files::FolderHandle folder, const GridSpec& spec);
    // A writer dropped before Finish writes the rows already on their way to
    // the tiles, and no header: the folder is no readable grid.
    ~GridWriter();
    GridWriter(const GridWriter&) = delete;
    GridWriter& operator=(const GridWriter&) = delete;

    // The projection description written as prj.adf by Finish.
    void SetProjectionText(std::string prjAdfText);
    // The colour map written as <gridName>.clr by Finish. gridName is the
    // grid's final name, which the folder being written may not have yet.
    void SetColourMap(std::string gridName, ColourMap colours);
    // Counts the cells of each value as the rows arrive, for vat.adf. Integer
    // grids only: raises vel::EngineError for a float grid.
    void KeepValueTable();
    // At most this many threads encode the rows (by default one per core;
    // never more than the grid has strips of rows). Before the rows.
    void SetEncodingThreads(int threads);

    // The next rowCount full rows (rowCount x columns values, row by row),
    // copied before the call returns; their encoding goes on meanwhile. The
    // writer holds about as many rows again as the largest call handed over;
    // a call waits only while rows of earlier calls still fill that room. Cells without data hold kFloatNoData / kIntegerNoData;
    // a NaN cell is a valid cell, stored as NaN and left out of the statistics.
    // The overload must match the GridSpec's cell type. A failure to write
    // rows handed over earlier (a full disk) is raised here or by Finish.
    void WriteRows(int rowCount, const float* values);
    void WriteRows(int rowCount, const std::int32_t* values);

    // Waits for the rows still on their way, then writes the bounds, the
    // statistics and the header. Raises vel::EngineError unless exactly
    // spec.rows rows were written.
    void Finish();
    // After Finish: the number of rows of vat.adf (the distinct valid
    // values); none when no value table was kept.
    std::optional<std::size_t> ValueTableRows() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vel::grid
