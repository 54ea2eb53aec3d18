/*
 * Loads state plane zones from CSV lines into a list and finds one by FIPS code and datum. The
 * installed table is built once, on first use, and stays empty when the data file is not found, so
 * lookups then return nothing.
 */
#include "platform/engine/prj/StatePlaneTable.h"

#include "platform/engine/prj/GdalDataFiles.h"
#include "platform/engine/prj/SectionText.h"

namespace vel::prj {
namespace {

// "ID","STATE","ZONE","PROJ_METHOD","DATUM","USGS_CODE","EPSG_PCS_CODE"
std::optional<StatePlaneZone> ReadZone(const std::vector<std::string>& fields) {
    if (fields.size() != 7) return std::nullopt;
    const std::optional<double> id = ParseNumber(Trim(fields[0]));
    const std::optional<double> epsg = ParseNumber(Trim(fields[6]));
    if (!id || !epsg) return std::nullopt;
    // The remainder brings both datums to one FIPS code: 10101 and 101 both give 101, and the
    // datum field tells them apart.
    return StatePlaneZone{static_cast<int>(*id) % 10000, fields[1], fields[2], Trim(fields[4]), static_cast<int>(*epsg)};
}

}  // namespace

const StatePlaneTable& StatePlaneTable::Installed() {
    static const StatePlaneTable table = [] {
        const auto zones = FindGdalDataFile("stateplane.csv");
        return StatePlaneTable(zones ? ReadDataLines(*zones) : std::vector<std::string>());
    }();
    return table;
}

StatePlaneTable::StatePlaneTable(const std::vector<std::string>& stateplaneLines) {
    // Row 0 holds the column headings. Rows that ReadZone rejects are dropped without a message.
    for (std::size_t i = 1; i < stateplaneLines.size(); ++i) {
        if (auto zone = ReadZone(SplitCsvLine(stateplaneLines[i]))) zones_.push_back(*zone);
    }
}

std::optional<StatePlaneZone> StatePlaneTable::ByFips(int fips, const std::string& datum) const {
    for (const StatePlaneZone& zone : zones_) {
        if (zone.fips == fips && zone.datum == datum) return zone;
    }
    return std::nullopt;
}

}  // namespace vel::prj
