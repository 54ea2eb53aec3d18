/*
 * The section goes through PlanSection first, and BuildCrs makes the spatial reference from what
 * that returns.
 */
#include "platform/engine/prj/SectionTranslator.h"

#include <ogr_spatialref.h>

#include "platform/engine/prj/CrsBuilder.h"
#include "platform/engine/prj/SectionPlan.h"

namespace vel::prj {

std::unique_ptr<OGRSpatialReference> TranslateSection(const ProjectionSection& section) {
    return BuildCrs(PlanSection(section));
}

}  // namespace vel::prj
