#pragma once
// Writes a grid in the grid folder layout (hdr.adf, w001001.adf,
// w001001x.adf, dblbnd.adf, sta.adf and, when given, prj.adf) as its rows
// arrive, top row first. At most one band of tile rows is held in memory, so
// a grid of any size is written in bounded memory.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/grid/GridSpec.h"

namespace vel::grid {

class GridWriter {
public:
    // Creates folder, which must not exist yet (its parent must). Raises
    // vel::EngineError when it cannot, or when the GridSpec is not a valid grid.
    GridWriter(std::filesystem::path folder, const GridSpec& spec);
    ~GridWriter();
    GridWriter(const GridWriter&) = delete;
    GridWriter& operator=(const GridWriter&) = delete;

    // The projection description written as prj.adf by Finish.
    void SetProjectionText(std::string prjAdfText);

    // The next rowCount full rows (rowCount x columns values, row by row).
    // Cells without data hold kFloatNoData / kIntegerNoData. The overload
    // must match the GridSpec's cell type.
    void WriteRows(int rowCount, const float* values);
    void WriteRows(int rowCount, const std::int32_t* values);

    // Writes what is still buffered, the tile index, the bounds, the
    // statistics and the header. Raises vel::EngineError unless exactly
    // spec.rows rows were written.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vel::grid
