#pragma once
// State plane zones: GDAL's stateplane.csv gives, for each zone's FIPS code
// and datum (NAD27 or NAD83), its EPSG projected system. (Its USGS_CODE column
// repeats the FIPS code; the ZONE numbers of descriptions are another
// numbering, see StatePlaneZoneNumbers.h.)

#include <optional>
#include <string>
#include <vector>

namespace vel::prj {

struct StatePlaneZone {
    int fips = 0;  // the zone's FIPS code (ID without the 10000 of NAD27 rows)
    std::string state;
    std::string zone;
    std::string datum;  // "NAD27" or "NAD83"
    int epsg = 0;
};

class StatePlaneTable {
public:
    static const StatePlaneTable& Installed();
    explicit StatePlaneTable(const std::vector<std::string>& stateplaneLines);

    // The zone of that FIPS code on "NAD27" or "NAD83".
    std::optional<StatePlaneZone> ByFips(int fips, const std::string& datum) const;
    const std::vector<StatePlaneZone>& Zones() const { return zones_; }

private:
    std::vector<StatePlaneZone> zones_;
};

}  // namespace vel::prj
