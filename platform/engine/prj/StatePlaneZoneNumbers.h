#pragma once
// The ZONE numbers of state plane descriptions, read as GDAL reads them: GDAL
// turns such a number into a zone through a table of its own (not among its
// data files), so the number's zone is the one whose FIPS code GDAL reads as
// the same system.

#include <map>
#include <optional>
#include <string>

#include "platform/engine/prj/StatePlaneTable.h"

namespace vel::prj {

class StatePlaneZoneNumbers {
public:
    static const StatePlaneZoneNumbers& Installed();
    explicit StatePlaneZoneNumbers(const StatePlaneTable& zones);

    // The FIPS code of the zone GDAL reads for ZONE `number` on "NAD27" or
    // "NAD83"; nothing when GDAL reads no zone of the table for it.
    std::optional<int> FipsOf(int number, const std::string& datum) const;

private:
    std::map<std::string, int> nad27_;  // GDAL's name of each zone's system: its FIPS code
    std::map<std::string, int> nad83_;
};

}  // namespace vel::prj
