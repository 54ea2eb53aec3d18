#pragma once
// A section read and checked: its projection, the form and values of its
// parameter lines, its zone, units and base, everything the spatial
// reference and the prj.adf text are made from.
//
// Rules beyond the parameter lines of ProjectionTable.h:
// - UNITS: METERS, FEET (US survey feet) or a number of units per meter for
//   projected sections; DD, DM, DS or RADIANS for geographic ones. Without a
//   UNITS line: METERS, or DD for GEOGRAPHIC. DMS (packed degrees, minutes and
//   seconds) is no unit of angle and is refused.
// - UTM: ZONE 1 to 60 is northern, -1 to -60 southern; QUADRANT NE or NW
//   says north and SE or SW south, and must not contradict a negative zone or
//   the point. The two-line point gives the zone of its longitude and the
//   hemisphere of its latitude (0 and north are north).
// - STATEPLANE: FIPSZONE is the zone's FIPS code, looked up in GDAL's
//   stateplane.csv for DATUM NAD27 or NAD83 (OLD_HAWAIIAN: the NAD27 rows of
//   Hawaii; HPGN: the HARN zones). ZONE is a number of the descriptions' own
//   numbering (3101 Alabama East, 3901 Iowa South...), read as GDAL reads it;
//   a number GDAL makes no zone of is refused. Every zone honours UNITS, its
//   false origin kept where it is (NAD27 zones are defined in US survey feet,
//   the default there).
// - XSHIFT and YSHIFT are in the section's units, as its coordinates are:
//   converted to metres they are added to the false easting and northing
//   (which are metres whatever the units); in a GEOGRAPHIC section they are
//   added to longitude and latitude as the section writes them (after
//   QUADRANT's change of sign), in its angular unit.
// - QUADRANT in a GEOGRAPHIC section says which quadrant's coordinates are
//   positive: NW makes longitudes count westwards, SE latitudes southwards.
//   Other projections take none but NE.
// - ZUNITS, DENSIFY, GENERALIZE and FORMAT say nothing about the coordinate
//   system; FLIP and SWITCH cannot be expressed and are refused.

#include <string>
#include <vector>

#include "platform/engine/prj/GeodeticBase.h"
#include "platform/engine/prj/ParameterValues.h"
#include "platform/engine/prj/ProjBridge.h"
#include "platform/engine/prj/ProjectionSections.h"
#include "platform/engine/prj/SectionFields.h"

namespace vel::prj {

struct SectionUnits {
    std::string keyword;  // as prj.adf writes it: METERS, FEET, DD, ... or the number
    bool angular = false;
    double factor = 1;    // metres or radians per unit
    std::string name;     // the unit's name in the spatial reference
};

struct SectionPlan {
    SectionFields fields;
    const ProjectionEntry* entry = nullptr;
    const ProjectionForm* form = nullptr;  // projections with parameter lines
    std::vector<ParameterValue> values;
    ProjConversion conversion;  // projected sections
    GeodeticRequest geodetic;
    SectionUnits units;
    int utmZone = 0;   // UTM: 1 to 60
    bool south = false;
    int fipsZone = 0;  // STATEPLANE
    bool westward = false;   // GEOGRAPHIC: longitudes count westwards
    bool southward = false;  // GEOGRAPHIC: latitudes count southwards
};

// Raises vel::EngineError naming the keyword and value that cannot be
// expressed.
SectionPlan PlanSection(const ProjectionSection& section);

// XSHIFT and YSHIFT of a section whose units are lengths, in metres, as a
// false origin takes them.
struct MetreShift {
    double x = 0;
    double y = 0;
};
MetreShift ShiftInMetres(const SectionPlan& plan);

}  // namespace vel::prj
