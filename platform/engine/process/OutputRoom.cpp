/*
 * Weighs the computed size of a float grid and its prj.adf against the free space of the output's
 * folder, and raises EngineError with both sizes in readable form when the grid is larger.
 */
#include "platform/engine/process/OutputRoom.h"

#include <cstdio>
#include <string>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/grid/GridFileSize.h"

namespace vel {
namespace {

// "1048576 bytes (1 MiB)": exact for the reader who compares, short for the
// reader who does not.
std::string Bytes(std::uint64_t bytes) {
    static const char* const units[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB"};
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // 1536 is divided once and gives "1536 bytes (1.5 KiB)". The bound on unit stops at PiB, so a
    // larger value stays in that unit and the index stays inside the table.
    while (value >= 1024 && unit + 1 < std::size(units)) {
        value /= 1024;
        ++unit;
    }
    if (unit == 0) return std::to_string(bytes) + " bytes";
    char shortForm[32];
    std::snprintf(shortForm, sizeof shortForm, "%.1f %s", value, units[unit]);
    return std::to_string(bytes) + " bytes (" + shortForm + ")";
}

}  // namespace

void CheckRoomForOutput(const std::filesystem::path& output, const grid::GridSpec& spec, std::uint64_t prjAdfBytes,
                        const FreeSpace& freeSpace) {
    if (spec.cellType != grid::CellType::Float) return;
    // The folder is asked because the output is not made yet, and statvfs fails on a missing path.
    const std::filesystem::path folder = output.parent_path();
    const std::optional<std::uint64_t> available = freeSpace.AvailableBytes(folder);
    const std::uint64_t needed = grid::FloatGridBytes(spec) + prjAdfBytes;
    // Unknown free space lets the run go on, and so does an exact fit.
    if (!available || needed <= *available) return;
    throw EngineError("Project: the output " + output.string() + " needs " + Bytes(needed) + " as a float grid of " +
                      std::to_string(spec.columns) + " x " + std::to_string(spec.rows) + " cells, but its folder " +
                      folder.string() + " has only " + Bytes(*available) + " free.");
}

}  // namespace vel
