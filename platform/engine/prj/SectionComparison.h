#pragma once
// Whether two planned sections describe the same coordinate system, item by
// item: the projection, the datum (or, where neither names one, the
// spheroid), the units, the zone, the parameter lines, the quadrant and the
// shifts. Spellings do not matter: the names of one datum, FEET and
// 3.2808333333, degrees-minutes-seconds and decimal degrees are alike.
// Numbers agree within 1e-6 of a degree for angles, 1 mm for lengths and
// 1e-9 of their size for the rest. Projections of different names agree when
// they set up the same conversion (a shifted UTM zone and the TRANSVERSE that
// prj.adf files write for it).

#include <string>
#include <vector>

#include "platform/engine/prj/SectionPlan.h"

namespace vel::prj {

struct SectionDifference {
    std::string item;    // "projection", "datum", "spheroid", "units", "zone", "central meridian", ...
    std::string first;   // the item as the first section gives it
    std::string second;  // the same of the second section
};

// Raises vel::EngineError when a section's datum cannot be expressed.
std::vector<SectionDifference> CompareSections(const SectionPlan& first, const SectionPlan& second);

}  // namespace vel::prj
