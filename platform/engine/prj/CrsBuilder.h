#pragma once
// The spatial reference of a planned section.

#include <memory>

#include "platform/engine/prj/SectionPlan.h"

class OGRSpatialReference;

namespace vel::prj {

// With the traditional GIS axis order (x = easting or longitude). Raises
// vel::EngineError when PROJ refuses the section's parameters.
std::unique_ptr<OGRSpatialReference> BuildCrs(const SectionPlan& plan);

// The PROJ string of a planned projected section (units and spheroid left
// out): UTM as its zone when it is not shifted.
std::string ProjectedDefinition(const SectionPlan& plan);

}  // namespace vel::prj
