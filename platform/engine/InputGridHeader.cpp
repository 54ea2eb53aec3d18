/*
 * Reads the cell type straight from the grid's header and refuses a value other than 1 or 2.
 */
#include "platform/engine/InputGridHeader.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "platform/engine/EngineError.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

constexpr std::streamoff kCellTypeOffset = 16;
constexpr std::int32_t kIntegerCells = 1;
constexpr std::int32_t kFloatCells = 2;

// GDAL opens the header by its exact name first, then by its name in capitals.
std::optional<std::int32_t> ReadCellType(const fs::path& grid) {
    for (const char* name : {"hdr.adf", "HDR.ADF"}) {
        std::ifstream header(grid / name, std::ios::binary);
        if (!header) continue;
        std::array<unsigned char, 4> bytes{};
        header.seekg(kCellTypeOffset);
        // A header that opens but ends before byte 20 gives no value, and the other name is not
        // tried.
        if (!header.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
        // The high byte comes first: 0, 0, 0, 2 gives 2. Shifting unsigned values keeps a high
        // byte of 128 or more from overflowing a signed int.
        return static_cast<std::int32_t>(std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                                         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]});
    }
    return std::nullopt;
}

}  // namespace

void CheckInputGridHeader(const fs::path& grid) {
    const std::optional<std::int32_t> cellType = ReadCellType(grid);
    // No value means the header could not be read, which is not this check's to report.
    if (!cellType || *cellType == kIntegerCells || *cellType == kFloatCells) return;
    throw EngineError("Project: the header of the input grid " + grid.string() + " is corrupt: its cell type is " +
                      std::to_string(*cellType) + ", where a grid's cells are integer (1) or floating point (2).");
}

}  // namespace vel
