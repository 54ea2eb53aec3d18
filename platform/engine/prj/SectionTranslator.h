#pragma once
// Turns a section of a projection file into a spatial reference GDAL and PROJ
// understand, and back into the prj.adf text of a grid or coverage.

#include <memory>
#include <string>

#include "platform/engine/prj/ProjectionSections.h"

class OGRSpatialReference;

namespace vel::prj {

// Raises vel::EngineError naming the keyword (the projection, the datum, the
// zone...) that cannot be expressed; never guesses.
std::unique_ptr<OGRSpatialReference> TranslateSection(const ProjectionSection& section);

// The prj.adf text that describes the section, for an output dataset.
std::string PrjAdfText(const ProjectionSection& section);

// What &describe reports of a dataset's own projection description.
struct Description {
    std::string projection;  // e.g. "UTM", "GEOGRAPHIC", "ALBERS"
    std::string units;       // e.g. "METERS", "FEET", "DD"
    std::string zone;        // "" when none
    std::string datum;       // "" when none
    std::string spheroid;    // "" when none
};

// Reads a dataset folder's prj.adf (in any case); raises vel::EngineError when
// there is none or it cannot be read.
Description DescribeDataset(const std::string& datasetPath);

}  // namespace vel::prj
