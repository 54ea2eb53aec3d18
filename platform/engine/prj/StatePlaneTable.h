#pragma once
// State plane zones: GDAL's stateplane.csv gives, for each zone and datum
// (NAD27 or NAD83), its EPSG projected system.

#include <optional>
#include <string>
#include <vector>

namespace vel::prj {

struct StatePlaneZone {
    int fips = 0;  // the zone's FIPS code (ID without the 10000 of NAD27 rows)
    int usgs = 0;  // USGS_CODE
    std::string state;
    std::string zone;
    std::string datum;  // "NAD27" or "NAD83"
    int epsg = 0;
};

class StatePlaneTable {
public:
    static const StatePlaneTable& Installed();
    explicit StatePlaneTable(const std::vector<std::string>& stateplaneLines);

    // The zone of that FIPS code, or of that USGS zone number, on "NAD27" or
    // "NAD83".
    std::optional<StatePlaneZone> ByFips(int fips, const std::string& datum) const;
    std::optional<StatePlaneZone> ByUsgs(int usgs, const std::string& datum) const;

private:
    std::vector<StatePlaneZone> zones_;
};

}  // namespace vel::prj
