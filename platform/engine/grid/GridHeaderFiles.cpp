#include "platform/engine/grid/GridHeaderFiles.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/engine/adf/BigEndian.h"
#include "platform/engine/adf/OutputFile.h"
#include "platform/engine/grid/GridGeometry.h"

namespace vel::grid {

using adf::PutBigEndian;
using adf::OutputFile;

namespace {

constexpr std::int32_t kIntegerCellType = 1;
constexpr std::int32_t kFloatCellType = 2;
// Integer blocks carry a block type code; float blocks are raw either way.
constexpr std::int32_t kCompressedBlocks = 0;

void WriteFile(const files::FolderHandle& folder, const std::string& name, std::span<const std::uint8_t> bytes) {
    OutputFile file(folder, name);
    file.Append(bytes);
    file.Close();
}

struct Bounds {
    double left, bottom, right, top;
};

// Cell edges, not centres. Computed from the cell count so that a reader
// dividing the extent by the cell size gets the counts back.
Bounds BoundsOf(const GridSpec& spec) {
    return {spec.left, spec.top - spec.rows * spec.cellSize, spec.left + spec.columns * spec.cellSize, spec.top};
}

// The bounds and statistics files are four big-endian doubles each.
void WriteFourDoubles(const files::FolderHandle& folder, const std::string& name, std::array<double, 4> values) {
    std::array<std::uint8_t, 4 * sizeof(double)> file{};
    static_assert(file.size() == kBoundsFileBytes && file.size() == kStatisticsFileBytes);
    std::span<std::uint8_t> bytes(file);
    for (std::size_t i = 0; i < values.size(); ++i) PutBigEndian(bytes, 8 * i, values[i]);
    WriteFile(folder, name, file);
}

}  // namespace

void WriteHeaderFile(const files::FolderHandle& folder, const GridSpec& spec) {
    std::array<std::uint8_t, kHeaderFileBytes> header{};
    std::span<std::uint8_t> bytes(header);
    std::memcpy(header.data(), "GRID1.2", 8);  // with its terminating zero
    // Offsets 12 and 28 are not read by anyone we know of; these are the
    // values most real grids hold there.
    PutBigEndian(bytes, 12, std::uint32_t{0xFFFFFFFF});
    PutBigEndian(bytes, 16, spec.cellType == CellType::Integer ? kIntegerCellType : kFloatCellType);
    PutBigEndian(bytes, 20, kCompressedBlocks);
    PutBigEndian(bytes, 28, 1.0f);
    PutBigEndian(bytes, 256, spec.cellSize);
    PutBigEndian(bytes, 264, spec.cellSize);
    // Real grids hold these two corner values derived from the tile size;
    // reproduced for readers that might look at them.
    const Bounds bounds = BoundsOf(spec);
    PutBigEndian(bytes, 272, bounds.left - kTileWidth * spec.cellSize / 2);
    PutBigEndian(bytes, 280, bounds.top - 3 * kTileHeight * spec.cellSize / 2);
    PutBigEndian(bytes, 288, std::int32_t{kBlocksPerTileRow});
    PutBigEndian(bytes, 292, std::int32_t{kBlocksPerTileColumn});
    PutBigEndian(bytes, 296, std::int32_t{kBlockWidth});
    PutBigEndian(bytes, 300, std::int32_t{1});
    PutBigEndian(bytes, 304, std::int32_t{kBlockHeight});
    WriteFile(folder, "hdr.adf", header);
}

void WriteBoundsFile(const files::FolderHandle& folder, const GridSpec& spec) {
    const Bounds bounds = BoundsOf(spec);
    WriteFourDoubles(folder, "dblbnd.adf", {bounds.left, bounds.bottom, bounds.right, bounds.top});
}

void WriteStatisticsFile(const files::FolderHandle& folder, const GridSummary& summary) {
    WriteFourDoubles(folder, "sta.adf", {summary.minimum, summary.maximum, summary.mean, summary.standardDeviation});
}

void WriteProjectionFile(const files::FolderHandle& folder, const std::string& text) {
    WriteFile(folder, "prj.adf", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace vel::grid
