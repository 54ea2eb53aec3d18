#include "platform/engine/prj/StatePlaneZoneNumbers.h"

#include <cpl_error.h>
#include <ogr_spatialref.h>

namespace vel::prj {
namespace {

// The name of the system GDAL reads from a state plane description of this
// zone line and datum, or "" when GDAL makes no projected system of it (GDAL
// silently makes a geographic one of a number it does not know).
std::string GdalReadingName(const std::string& zoneLine, const std::string& datum) {
    const std::string datumLine = "Datum " + datum;
    const char* lines[] = {"Projection STATEPLANE", zoneLine.c_str(), datumLine.c_str(), "Parameters", nullptr};
    CPLErrorStateBackuper keepLastError;
    CPLErrorHandlerPusher quiet(CPLQuietErrorHandler, nullptr);
    OGRSpatialReference srs;
    if (srs.importFromESRI(const_cast<char**>(lines)) != OGRERR_NONE || !srs.IsProjected()) return "";
    const char* name = srs.GetName();
    return name ? name : "";
}

std::map<std::string, int> NamesOfZones(const StatePlaneTable& zones, const std::string& datum) {
    std::map<std::string, int> names;
    for (const StatePlaneZone& zone : zones.Zones()) {
        if (zone.datum != datum) continue;
        const std::string name = GdalReadingName("Fipszone " + std::to_string(zone.fips), datum);
        if (!name.empty()) names.emplace(name, zone.fips);
    }
    return names;
}

}  // namespace

const StatePlaneZoneNumbers& StatePlaneZoneNumbers::Installed() {
    static const StatePlaneZoneNumbers numbers(StatePlaneTable::Installed());
    return numbers;
}

StatePlaneZoneNumbers::StatePlaneZoneNumbers(const StatePlaneTable& zones)
    : nad27_(NamesOfZones(zones, "NAD27")), nad83_(NamesOfZones(zones, "NAD83")) {}

std::optional<int> StatePlaneZoneNumbers::FipsOf(int number, const std::string& datum) const {
    const std::map<std::string, int>& names = datum == "NAD27" ? nad27_ : nad83_;
    const std::string name = GdalReadingName("Zone " + std::to_string(number), datum);
    const auto found = names.find(name);
    if (name.empty() || found == names.end()) return std::nullopt;
    return found->second;
}

}  // namespace vel::prj
