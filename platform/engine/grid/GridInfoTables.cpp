/*
 * Builds the info folder definitions that let a grid's dblbnd.adf, sta.adf and vat.adf be read as
 * tables, and registers them in the folder that holds the grid. Table names and data paths both
 * come from the last component of the grid's path, so a trailing separator is dropped before
 * either is made. GridInfoTables only assembles the definitions; RegisterGridTables passes them on
 * together with the names to retire.
 */
#include "platform/engine/grid/GridInfoTables.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "common/AsciiCase.h"
#include "platform/engine/info/InfoFolder.h"

namespace vel::grid {
namespace {

namespace fs = std::filesystem;
using info::ExternalTable;
using info::FieldDefinition;
using info::FieldType;

// The filename() of "work/dem/" is empty, which would give a table named ".BND"; parent_path()
// turns the path into "work/dem".
fs::path WithoutTrailingSeparator(const fs::path& folder) {
    return folder.filename().empty() ? folder.parent_path() : folder;
}

std::string TableBaseName(const fs::path& gridFolder) {
    return AsciiUpper(gridFolder.filename().string());
}

// Fields as the real grids' tables define them.
FieldDefinition Double(const char* name, std::int16_t width, std::int16_t decimals) {
    return {name, 8, FieldType::BinaryFloat, width, decimals};
}

FieldDefinition Integer(const char* name) { return {name, 4, FieldType::BinaryInteger, 10, -1}; }

ExternalTable Table(const fs::path& grid, const char* extension, const char* dataFile,
                    std::vector<FieldDefinition> fields, std::size_t records) {
    // The record count is a 32-bit field, so a larger number is capped rather than left to turn
    // negative.
    const std::size_t largest = std::numeric_limits<std::int32_t>::max();
    return {TableBaseName(grid) + "." + extension, "../" + grid.filename().string() + "/" + dataFile,
            std::move(fields), static_cast<std::int32_t>(std::min(records, largest))};
}

}  // namespace

std::vector<ExternalTable> GridInfoTables(const fs::path& gridFolder, std::optional<std::size_t> valueTableRows) {
    const fs::path grid = WithoutTrailingSeparator(gridFolder);
    std::vector<ExternalTable> tables = {
        Table(grid, "BND", "dblbnd.adf", {Double("XMIN", 18, 5), Double("YMIN", 18, 5), Double("XMAX", 18, 5),
                                          Double("YMAX", 18, 5)}, 1),
        Table(grid, "STA", "sta.adf", {Double("MIN", 15, 3), Double("MAX", 15, 3), Double("MEAN", 15, 3),
                                       Double("STDV", 15, 3)}, 1),
    };
    if (valueTableRows) tables.push_back(Table(grid, "VAT", "vat.adf", {Integer("VALUE"), Integer("COUNT")}, *valueTableRows));
    return tables;
}

void RegisterGridTables(const fs::path& gridFolder, std::optional<std::size_t> valueTableRows) {
    const fs::path grid = WithoutTrailingSeparator(gridFolder);
    // A bare name such as "dem" has no parent path, so the current directory serves as its
    // workspace.
    const fs::path workspace = grid.has_parent_path() ? grid.parent_path() : fs::path(".");
    std::vector<std::string> retire;
    if (!valueTableRows) retire.push_back(TableBaseName(grid) + ".VAT");
    info::InfoFolder(workspace).Register(GridInfoTables(grid, valueTableRows), retire);
}

}  // namespace vel::grid
