/*
 * Inspects an input grid through the file system alone, without GDAL, and throws EngineError for
 * what it refuses. One check walks folder entries and judges them by type, first in the grid's
 * folder, then in the info folder beside it; the other reads the cell type from the header. They
 * share no state, and neither reports a missing folder or header.
 */
#include "platform/engine/gridwarp/InputGridHeader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "common/AsciiCase.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/FileDescriptor.h"
#include "platform/engine/files/InputFile.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

constexpr std::streamoff kCellTypeOffset = 16;
constexpr std::int32_t kIntegerCells = 1;
constexpr std::int32_t kFloatCells = 2;

// GDAL opens the header by its exact name first, then by its name in capitals.
std::optional<std::int32_t> ReadCellType(const fs::path& grid) {
    for (const char* name : {"hdr.adf", "HDR.ADF"}) {
        FileDescriptor header;
        try {
            header = files::OpenInputFileIfAny(grid / name, files::Links::Refused);
        } catch (const EngineError& e) {
            throw EngineError("Project: the input grid " + grid.string() + " cannot be read: " + e.what() + ".");
        }
        // Only a name that opens nothing leads on to the next: once hdr.adf opens, its content
        // settles the answer.
        if (!header.IsOpen()) continue;
        std::array<unsigned char, 4> bytes{};
        // Bytes 16 to 19 are needed, so a header shorter than 20 bytes gives no cell type instead
        // of a false 0.
        if (::pread(header.Get(), bytes.data(), bytes.size(), kCellTypeOffset) != static_cast<ssize_t>(bytes.size())) {
            return std::nullopt;
        }
        // The number is stored high byte first: 0, 0, 0, 2 gives 2 on every host. Unsigned
        // operands keep a high byte of 128 or more from shifting into an int's sign bit.
        return static_cast<std::int32_t>(std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                                         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]});
    }
    return std::nullopt;
}

const char* KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::symlink: return "a link, which is not followed";
        case fs::file_type::fifo: return "not a regular file but a FIFO";
        case fs::file_type::block:
        case fs::file_type::character: return "not a regular file but a device";
        case fs::file_type::socket: return "not a regular file but a socket";
        default: return "not a regular file";
    }
}

bool IsInfoFileGdalReads(const std::string& name) {
    const std::string lower = AsciiLower(name);
    // Eleven characters are "arc", four more and the extension, as in arc0001.dat. The four are
    // not required to be digits.
    return lower == "arc.dir" || (lower.size() == 11 && lower.rfind("arc", 0) == 0 &&
                                  (lower.ends_with(".dat") || lower.ends_with(".nit")));
}

// The entries of folder that fail: those taken by wanted, of a type allowed does not allow.
template <typename Wanted, typename Allowed>
void CheckEntries(const fs::path& folder, const std::string& what, Wanted wanted, Allowed allowed) {
    std::error_code ec;
    // A folder that cannot be opened ends the loop at once, so a grid without an info folder
    // passes.
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!wanted(name)) continue;
        std::error_code statusError;
        // symlink_status describes the link itself; status would follow it and report a link to a
        // regular file as regular.
        const fs::file_type type = it->symlink_status(statusError).type();
        if (statusError || allowed(type)) continue;
        throw EngineError("Project: " + what + " holds " + name + ", which is " + KindOf(type) + ".");
    }
}

}  // namespace

void CheckInputGridFiles(const fs::path& grid) {
    CheckEntries(grid, "the input grid " + grid.string(), [](const std::string&) { return true; },
                 [](fs::file_type type) { return type == fs::file_type::regular || type == fs::file_type::directory; });
    // For /data/dem/ this gives /data/dem, so info becomes /data/info; otherwise it would be
    // sought inside the grid.
    const fs::path folder = grid.filename().empty() ? grid.parent_path() : grid;  // a trailing separator
    const fs::path info = folder.parent_path() / "info";
    CheckEntries(info, "the info folder " + info.string(), IsInfoFileGdalReads,
                 [](fs::file_type type) { return type == fs::file_type::regular; });
}

void CheckInputGridHeader(const fs::path& grid) {
    const std::optional<std::int32_t> cellType = ReadCellType(grid);
    if (!cellType || *cellType == kIntegerCells || *cellType == kFloatCells) return;
    throw EngineError("Project: the header of the input grid " + grid.string() + " is corrupt: its cell type is " +
                      std::to_string(*cellType) + ", where a grid's cells are integer (1) or floating point (2).");
}

}  // namespace vel
