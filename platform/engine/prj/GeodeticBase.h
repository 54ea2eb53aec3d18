#pragma once
// The geodetic system under a section's coordinates, from its DATUM and
// SPHEROID lines and the semi-axes of its PARAMETERS line:
// - a DATUM line names the datum; a SPHEROID line or semi-axes beside it must
//   be the datum's own spheroid;
// - without a datum (or with DATUM NONE) the spheroid is that of the SPHEROID
//   line or the semi-axes, with no datum and so no shift to other datums;
// - a projection's radius line above 0 makes the base that sphere, which no
//   DATUM line may then contradict;
// - a fixed grid brings its own datum when the section names none;
// - with none of these the spheroid is CLARKE1866.

#include <array>
#include <optional>

#include <ogr_spatialref.h>

#include "platform/engine/prj/SectionFields.h"

namespace vel::prj {

struct GeodeticRequest {
    std::optional<double> sphereRadius;  // metres, from a radius line above 0
    int defaultEpsg = 0;  // geographic system of a fixed grid, used when no DATUM line is given
    int lockedEpsg = 0;   // geographic system of a state plane zone: DATUM was read for the zone
};

struct GeodeticBase {
    OGRSpatialReference crs;  // geographic, degrees
    std::optional<std::array<double, 3>> toWgs84;
};

// Raises vel::EngineError naming the DATUM, SPHEROID or PARAMETERS value that
// cannot be expressed or contradicts another.
GeodeticBase MakeGeodeticBase(const SectionFields& fields, const GeodeticRequest& request);

// The semi-axes the base's spheroid has (metres).
std::array<double, 2> SemiAxesOf(const OGRSpatialReference& crs);

}  // namespace vel::prj
