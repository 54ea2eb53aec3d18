#include "platform/engine/grid/GridWriter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/EngineError.h"
#include "platform/engine/grid/BlockEncoding.h"
#include "platform/engine/grid/GridGeometry.h"
#include "platform/engine/grid/GridHeaderFiles.h"
#include "platform/engine/grid/GridStatistics.h"
#include "platform/engine/grid/GridTableFiles.h"
#include "platform/engine/grid/TileWriter.h"
#include "platform/engine/grid/ValueCounts.h"

namespace vel::grid {
namespace {

namespace fs = std::filesystem;

template <typename Cell>
constexpr Cell NoDataOf() {
    if constexpr (std::is_same_v<Cell, float>) return kFloatNoData;
    else return kIntegerNoData;
}

template <typename Cell>
constexpr CellType CellTypeOf() {
    return std::is_same_v<Cell, float> ? CellType::Float : CellType::Integer;
}

const char* CellTypeName(CellType type) { return type == CellType::Float ? "float" : "integer"; }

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

// The folder must be new, so that nothing of an older grid survives in it.
fs::path CreateGridFolder(fs::path folder) {
    if (folder.filename().empty()) folder = folder.parent_path();  // a trailing separator
    std::error_code ec;
    const fs::path parent = folder.has_parent_path() ? folder.parent_path() : fs::path(".");
    if (!fs::is_directory(parent, ec)) {
        throw EngineError("cannot create grid folder " + folder.string() + ": folder " + parent.string() +
                          " does not exist");
    }
    if (!fs::create_directory(folder, ec)) {
        throw EngineError(ec ? "cannot create grid folder " + folder.string() + ": " + ec.message()
                             : "grid folder " + folder.string() + " already exists");
    }
    return folder;
}

}  // namespace

// Rows gather in a band one block high and as wide as the grid; each full
// band becomes one row of blocks in every tile of the current tile row.
struct GridWriter::State {
    fs::path folder;
    GridSpec spec;
    std::optional<std::string> projectionText;
    std::optional<std::pair<std::string, ColourMap>> colourMap;  // grid name, colours
    std::optional<ValueCounts> valueCounts;
    std::optional<std::size_t> valueTableRows;
    std::vector<float> floatBand;
    std::vector<std::int32_t> integerBand;
    int rowsInBand = 0;
    int bandTop = 0;  // grid row of the band's first row
    int rowsWritten = 0;
    std::vector<std::unique_ptr<TileWriter>> tileRow;
    GridStatistics statistics;
    bool finished = false;
    bool failed = false;

    std::string Where() const { return "grid " + folder.string(); }

    template <typename Cell>
    std::vector<Cell>& Band() {
        if constexpr (std::is_same_v<Cell, float>) return floatBand;
        else return integerBand;
    }

    void CheckUsable() const {
        if (finished) throw EngineError(Where() + " is already finished");
        if (failed) throw EngineError(Where() + " cannot be written after an earlier failure");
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
        if (rowCount > spec.rows - rowsWritten) {
            throw EngineError(Where() + ": " + std::to_string(rowsWritten + std::int64_t{rowCount}) +
                              " rows given for a grid of " + std::to_string(spec.rows) + " rows");
        }
        if (rowCount > 0 && values == nullptr) throw EngineError(Where() + ": rows without values");
    }

    template <typename Cell>
    void AcceptRows(int rowCount, const Cell* values) {
        const auto columns = static_cast<std::size_t>(spec.columns);
        std::vector<Cell>& band = Band<Cell>();
        for (int row = 0; row < rowCount; ++row) {
            const std::span<Cell> bandRow(band.data() + rowsInBand * columns, columns);
            std::copy_n(values + row * columns, columns, bandRow.begin());
            MarkNaNAsNoData(bandRow);
            statistics.AddRow(std::span<const Cell>(bandRow));
            if constexpr (std::is_same_v<Cell, std::int32_t>) {
                if (valueCounts) valueCounts->AddRow(std::span<const Cell>(bandRow));
            }
            ++rowsInBand;
            ++rowsWritten;
            if (rowsInBand == kBlockHeight) FlushBand<Cell>();
        }
    }

    // The layout has no NaN: a float cell that is not a number has no data.
    template <typename Cell>
    static void MarkNaNAsNoData(std::span<Cell> row) {
        if constexpr (std::is_same_v<Cell, float>) {
            std::replace_if(row.begin(), row.end(), [](float cell) { return std::isnan(cell); }, kFloatNoData);
        }
    }

    template <typename Cell>
    void FlushBand() {
        if (bandTop % kTileHeight == 0) OpenTileRow();
        std::vector<Cell>& band = Band<Cell>();
        // Rows below the last grid row, in the final band, have no data.
        std::fill(band.begin() + rowsInBand * static_cast<std::size_t>(spec.columns), band.end(), NoDataOf<Cell>());
        std::vector<Cell> block(kCellsPerBlock);
        for (std::size_t tileColumn = 0; tileColumn < tileRow.size(); ++tileColumn) {
            for (int blockColumn = 0; blockColumn < kBlocksPerTileRow; ++blockColumn) {
                const int blockLeft = static_cast<int>(tileColumn) * kTileWidth + blockColumn * kBlockWidth;
                if (blockLeft >= spec.columns) {
                    // Right of the grid: no reader asks for it, so it takes no room.
                    tileRow[tileColumn]->AppendBlock({});
                    continue;
                }
                GatherBlock(band, blockLeft, block);
                tileRow[tileColumn]->AppendBlock(EncodeBlock(std::span<const Cell>(block)));
            }
        }
        bandTop += kBlockHeight;
        rowsInBand = 0;
        if (bandTop % kTileHeight == 0 || bandTop >= spec.rows) CloseTileRow();
    }

    // Copies the block starting at column blockLeft out of the band; cells
    // right of the grid's last column have no data.
    template <typename Cell>
    void GatherBlock(const std::vector<Cell>& band, int blockLeft, std::vector<Cell>& block) const {
        const int width = std::min(kBlockWidth, spec.columns - blockLeft);
        for (int row = 0; row < kBlockHeight; ++row) {
            const Cell* source = band.data() + row * static_cast<std::size_t>(spec.columns) + blockLeft;
            Cell* target = block.data() + row * kBlockWidth;
            std::copy_n(source, width, target);
            std::fill(target + width, target + kBlockWidth, NoDataOf<Cell>());
        }
    }

    void OpenTileRow() {
        const int tileRowIndex = bandTop / kTileHeight;
        const int tileColumns = TileCount(spec.columns, kTileWidth);
        tileRow.clear();
        for (int tileColumn = 0; tileColumn < tileColumns; ++tileColumn) {
            tileRow.push_back(std::make_unique<TileWriter>(folder, TileBaseName(tileColumn, tileRowIndex)));
        }
    }

    void CloseTileRow() {
        for (auto& tile : tileRow) tile->Close();
        tileRow.clear();
    }

    template <typename Cell>
    void FlushLastBand() {
        if (rowsInBand > 0) FlushBand<Cell>();
    }

    void WriteDescriptionFiles() {
        WriteBoundsFile(folder, spec);
        WriteStatisticsFile(folder, statistics.Summarize());
        if (projectionText) WriteProjectionFile(folder, *projectionText);
        if (colourMap) WriteColourMapFile(folder, colourMap->first, colourMap->second);
        if (valueCounts) {
            const std::vector<ValueCount> values = valueCounts->Sorted();
            WriteValueTableFile(folder, values);
            valueTableRows = values.size();
        }
        // Last: a folder is taken for a grid only once its header exists.
        WriteHeaderFile(folder, spec);
    }
};

GridWriter::GridWriter(std::filesystem::path folder, const GridSpec& spec) : state_(std::make_unique<State>()) {
    CheckSpec(folder, spec);
    state_->folder = CreateGridFolder(std::move(folder));
    state_->spec = spec;
    const std::size_t bandCells = static_cast<std::size_t>(kBlockHeight) * static_cast<std::size_t>(spec.columns);
    if (spec.cellType == CellType::Float) state_->floatBand.resize(bandCells);
    else state_->integerBand.resize(bandCells);
}

GridWriter::~GridWriter() = default;

void GridWriter::SetProjectionText(std::string prjAdfText) {
    state_->CheckUsable();
    state_->projectionText = std::move(prjAdfText);
}

void GridWriter::SetColourMap(std::string gridName, ColourMap colours) {
    state_->CheckUsable();
    if (gridName.empty() || gridName == "." || gridName == ".." || gridName.find('/') != std::string::npos) {
        throw EngineError(state_->Where() + ": " + gridName + " cannot name a colour map file");
    }
    state_->colourMap.emplace(std::move(gridName), std::move(colours));
}

void GridWriter::KeepValueTable() {
    state_->CheckUsable();
    if (state_->spec.cellType != CellType::Integer) {
        throw EngineError(state_->Where() + " holds float cells, which have no value table");
    }
    if (state_->rowsWritten > 0) throw EngineError(state_->Where() + ": a value table must be asked for before the rows");
    if (!state_->valueCounts) state_->valueCounts.emplace();
}

void GridWriter::WriteRows(int rowCount, const float* values) {
    state_->CheckRows(rowCount, values);
    state_->Guarded([&] { state_->AcceptRows(rowCount, values); });
}

void GridWriter::WriteRows(int rowCount, const std::int32_t* values) {
    state_->CheckRows(rowCount, values);
    state_->Guarded([&] { state_->AcceptRows(rowCount, values); });
}

void GridWriter::Finish() {
    state_->CheckUsable();
    if (state_->rowsWritten != state_->spec.rows) {
        throw EngineError(state_->Where() + ": " + std::to_string(state_->rowsWritten) + " rows written, " +
                          std::to_string(state_->spec.rows) + " expected");
    }
    state_->Guarded([&] {
        if (state_->spec.cellType == CellType::Float) state_->FlushLastBand<float>();
        else state_->FlushLastBand<std::int32_t>();
        state_->WriteDescriptionFiles();
    });
    state_->finished = true;
    state_->floatBand = {};
    state_->integerBand = {};
    state_->valueCounts.reset();
}

std::optional<std::size_t> GridWriter::ValueTableRows() const { return state_->valueTableRows; }

}  // namespace vel::grid
