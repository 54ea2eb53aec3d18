/*
 * Takes a grid's rows from the caller, in pieces of any height, and writes them out as a grid
 * folder. Rows are copied into strips, which a StripPipeline encodes; Finish completes the
 * pipeline and then writes the describing files from its totals. The thread count and the value
 * table must be chosen before the first rows, because the pipeline is made with them, while
 * projection text and colours may follow until Finish. All of it works on one State, whose
 * finished and failed flags make later calls to write or set anything throw.
 */
#include "platform/engine/grid/GridWriter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/grid/GridGeometry.h"
#include "platform/engine/grid/GridHeaderFiles.h"
#include "platform/engine/grid/GridStatistics.h"
#include "platform/engine/grid/GridStrip.h"
#include "platform/engine/grid/GridTableFiles.h"
#include "platform/engine/grid/StripPipeline.h"
#include "platform/engine/grid/ValueCounts.h"

namespace vel::grid {
namespace {

namespace fs = std::filesystem;

template <typename Cell>
constexpr CellType CellTypeOf() {
    return std::is_same_v<Cell, float> ? CellType::Float : CellType::Integer;
}

const char* CellTypeName(CellType type) { return type == CellType::Float ? "float" : "integer"; }

// The constructor that takes a path calls this before it makes the folder, so a bad spec leaves
// nothing on disk. Tile names set the upper limit: 999 tile columns of 2048 cells allow 2045952
// columns.
void CheckSpec(const fs::path& folder, const GridSpec& spec) {
    const std::string where = "grid " + folder.string() + ": ";
    if (spec.columns <= 0 || spec.rows <= 0) {
        throw EngineError(where + "the size " + std::to_string(spec.columns) + " x " + std::to_string(spec.rows) +
                          " is not a grid size");
    }
    if (!std::isfinite(spec.cellSize) || spec.cellSize <= 0) throw EngineError(where + "the cell size is not positive");
    if (!std::isfinite(spec.left) || !std::isfinite(spec.top)) throw EngineError(where + "the corner is not a number");
    if (spec.cellType != CellType::Float && spec.cellType != CellType::Integer) {
        throw EngineError(where + "unknown cell type");
    }
    if (TileCount(spec.columns, kTileWidth) > kMaxTileColumns || TileCount(spec.rows, kTileHeight) > kMaxTileRows) {
        throw EngineError(where + "too large: more tiles than tile names");
    }
}

}  // namespace

// Rows gather in a strip as they arrive; the whole block rows of each call
// go on to the workers when it returns, or as soon as a strip is full.
struct GridWriter::State {
    explicit State(files::FolderHandle made) : folder(std::move(made)) {}

    files::FolderHandle folder;
    GridSpec spec;
    std::optional<std::string> projectionText;
    std::optional<std::pair<std::string, ColourMap>> colourMap;  // grid name, colours
    bool keepValueTable = false;
    std::optional<std::size_t> valueTableRows;
    // hardware_concurrency() may return 0 when the number is unknown, hence the floor of one
    // thread.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int rowsWritten = 0;
    std::optional<double> shift;  // of the statistics: the first valid cell
    std::unique_ptr<StripPipeline> pipeline;  // made for the first rows
    GridStrip* filling = nullptr;             // taken from the pipeline
    bool finished = false;
    bool failed = false;

    std::string Where() const { return "grid " + folder.Path().string(); }

    void CheckUsable() const {
        if (finished) throw EngineError(Where() + " is already finished");
        if (failed) throw EngineError(Where() + " cannot be written after an earlier failure");
    }

    // The pipeline gets its settings when it is made, so a later change would not reach it. Its
    // existence is the test for rows having arrived; a call with zero rows does not make it.
    void CheckBeforeRows(const char* what) const {
        CheckUsable();
        if (pipeline) throw EngineError(Where() + ": " + what + " must be asked for before the rows");
    }

    // Runs a step that writes files; a failure leaves the files in an unknown
    // state, so the writer refuses any further work.
    template <typename Step>
    void Guarded(Step step) {
        try {
            step();
        } catch (...) {
            failed = true;
            throw;
        }
    }

    template <typename Cell>
    void CheckRows(int rowCount, const Cell* values) const {
        CheckUsable();
        if (spec.cellType != CellTypeOf<Cell>()) {
            throw EngineError(Where() + " holds " + CellTypeName(spec.cellType) + " cells, not " +
                              CellTypeName(CellTypeOf<Cell>()) + " cells");
        }
        if (rowCount < 0) throw EngineError(Where() + ": negative row count");
        // Subtracting cannot overflow here, while rowsWritten + rowCount could; the message adds
        // in 64 bits for the same reason.
        if (rowCount > spec.rows - rowsWritten) {
            throw EngineError(Where() + ": " + std::to_string(rowsWritten + std::int64_t{rowCount}) +
                              " rows given for a grid of " + std::to_string(spec.rows) + " rows");
        }
        if (rowCount > 0 && values == nullptr) throw EngineError(Where() + ": rows without values");
    }

    StripPipeline& Pipeline() {
        if (!pipeline) pipeline = std::make_unique<StripPipeline>(folder, spec, threads, keepValueTable);
        return *pipeline;
    }

    // A worker's failure is met here, at the caller's next call.
    template <typename Cell>
    void AcceptRows(int rowCount, const Cell* values) {
        if (pipeline) pipeline->RaiseFailure();
        if (rowCount == 0) return;
        Pipeline().MakeRoomFor(rowCount);
        const auto columns = static_cast<std::size_t>(spec.columns);
        // One call may run through several strips. Each pass copies what the open strip still has
        // room for, and a full strip is handed over, which clears filling, so the next pass takes
        // a new one. rowsWritten is advanced first, as it gives the new strip's starting row.
        while (rowCount > 0) {
            GridStrip& strip = filling ? *filling : TakeStripAt(rowsWritten);
            const int count = std::min(rowCount, strip.LimitRows() - strip.Rows());
            strip.Append(values, count);
            values += count * columns;
            rowCount -= count;
            rowsWritten += count;
            if (strip.Full()) HandOver<Cell>();
        }
        HandOverWholeBlockRows<Cell>();
    }

    // A strip never reaches into the next tile row nor past the grid's last row.
    GridStrip& TakeStripAt(int firstRow) {
        // In a grid of 5000 rows, a strip starting at row 2000 gets at most 2048 - 2000 = 48 rows,
        // and one starting at row 4096 at most 5000 - 4096 = 904.
        const int toTileRow = kTileHeight - firstRow % kTileHeight;
        filling = &Pipeline().TakeStrip(firstRow, std::min(toTileRow, spec.rows - firstRow));
        return *filling;
    }

    // So that they are encoded while the caller makes the next rows; the
    // rows after them wait in a strip of their own for the next call.
    template <typename Cell>
    void HandOverWholeBlockRows() {
        if (filling == nullptr) return;
        // The grid's last rows go even when they do not fill a block row, since no others will
        // come; HandOver pads them.
        if (rowsWritten == spec.rows) return HandOver<Cell>();
        // With 10 rows held, 8 are handed over and 2 move on to the next strip; with fewer than 4,
        // all stay where they are.
        const int whole = filling->Rows() / kBlockHeight * kBlockHeight;
        if (whole == 0) return;
        if (whole == filling->Rows()) return HandOver<Cell>();
        GridStrip& full = *filling;
        // The leftover rows have to be out of the full strip before it goes to the encoders, so
        // the new strip is taken first. TakeStripAt points filling at that new strip, while
        // HandOver sends off whatever filling points to; hence the switch back and forth.
        GridStrip& rest = TakeStripAt(full.FirstRow() + whole);
        full.MoveRowsAfter<Cell>(whole, rest);
        filling = &full;
        HandOver<Cell>();
        filling = &rest;
    }

    template <typename Cell>
    void HandOver() {
        GridStrip& strip = *filling;
        filling = nullptr;
        // Set by the first strip with a finite valid cell, then kept for the rest of the grid.
        // Strips before it are encoded with 0, which cannot spoil the sums, as they hold no finite
        // value to shift.
        if (!shift) shift = FirstValidValue(strip.HeldCells<Cell>());
        strip.PadLastBlockRow<Cell>();
        Pipeline().Encode(strip, shift.value_or(0));
    }

    // Reads the statistics and value counts from the pipeline, so it must run after Complete and
    // before the pipeline is released.
    void WriteDescriptionFiles() {
        WriteBoundsFile(folder, spec);
        WriteStatisticsFile(folder, pipeline->Statistics().Summarize());
        if (projectionText) WriteProjectionFile(folder, *projectionText);
        if (colourMap) WriteColourMapFile(folder, colourMap->first, colourMap->second);
        if (keepValueTable) {
            const std::vector<ValueCount> values = pipeline->MergedValueCounts().Sorted();
            WriteValueTableFile(folder, values);
            // Kept here so that ValueTableRows can still answer once the pipeline is gone.
            valueTableRows = values.size();
        }
        // Last: a folder is taken for a grid only once its header exists.
        WriteHeaderFile(folder, spec);
    }
};

// The folder must be new, so that nothing of an older grid survives in it.
GridWriter::GridWriter(const std::filesystem::path& folder, const GridSpec& spec)
    : GridWriter((CheckSpec(folder, spec), files::MakeDatasetFolder(folder, "grid")), spec) {}

GridWriter::GridWriter(files::FolderHandle folder, const GridSpec& spec) {
    // Checked here too, as a caller may come with a folder of its own, and before the move, while
    // folder still holds its path.
    CheckSpec(folder.Path(), spec);
    state_ = std::make_unique<State>(std::move(folder));
    state_->spec = spec;
}

// Defined where State is a complete type, which destroying it through state_ requires.
GridWriter::~GridWriter() = default;

void GridWriter::SetProjectionText(std::string prjAdfText) {
    state_->CheckUsable();
    state_->projectionText = std::move(prjAdfText);
}

void GridWriter::SetColourMap(std::string gridName, ColourMap colours) {
    state_->CheckUsable();
    // The name becomes the file name before ".clr" inside the grid folder, so it must be a single
    // path component.
    if (gridName.empty() || gridName == "." || gridName == ".." || gridName.find('/') != std::string::npos) {
        throw EngineError(state_->Where() + ": " + gridName + " cannot name a colour map file");
    }
    // A second call replaces the earlier name and colours.
    state_->colourMap.emplace(std::move(gridName), std::move(colours));
}

void GridWriter::KeepValueTable() {
    state_->CheckUsable();
    if (state_->spec.cellType != CellType::Integer) {
        throw EngineError(state_->Where() + " holds float cells, which have no value table");
    }
    state_->CheckBeforeRows("a value table");
    state_->keepValueTable = true;
}

void GridWriter::SetEncodingThreads(int threads) {
    state_->CheckBeforeRows("the encoding threads");
    // Zero or a negative number counts as one thread.
    state_->threads = std::max(1, threads);
}

void GridWriter::WriteRows(int rowCount, const float* values) {
    // The check stays outside Guarded, so a refused call changes nothing and the caller may try
    // again with proper rows.
    state_->CheckRows(rowCount, values);
    state_->Guarded([&] { state_->AcceptRows(rowCount, values); });
}

void GridWriter::WriteRows(int rowCount, const std::int32_t* values) {
    state_->CheckRows(rowCount, values);
    state_->Guarded([&] { state_->AcceptRows(rowCount, values); });
}

void GridWriter::Finish() {
    state_->CheckUsable();
    // Also outside Guarded: a caller who finishes too early can still write the remaining rows and
    // call again.
    if (state_->rowsWritten != state_->spec.rows) {
        throw EngineError(state_->Where() + ": " + std::to_string(state_->rowsWritten) + " rows written, " +
                          std::to_string(state_->spec.rows) + " expected");
    }
    state_->Guarded([&] {
        state_->Pipeline().Complete();
        state_->WriteDescriptionFiles();
    });
    // Reached only when every file was written; a failure above leaves the writer marked as failed
    // instead.
    state_->finished = true;
    state_->pipeline.reset();  // its threads and strips
}

// Empty unless Finish has written a value table.
std::optional<std::size_t> GridWriter::ValueTableRows() const { return state_->valueTableRows; }

}  // namespace vel::grid
