#pragma once
// The subcommands of one section, read into fields. Keywords are matched by
// the first word of the line, in any case; the value is the rest of the line
// with any "/*" comment cut off, upper-cased. A keyword given twice must give
// the same value both times; a keyword the engine does not know is refused.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/prj/ProjectionSections.h"

namespace vel::prj {

struct SectionFields {
    std::string projection;  // upper case, blanks collapsed ("LAMBERT AZIMUTH")
    std::string units;       // "" when there is no UNITS line
    std::string zunits;
    std::string datum;
    std::string spheroid;
    std::string zone;
    std::string fipszone;
    std::string quadrant;
    double xshift = 0;
    double yshift = 0;
    bool flip = false;  // FLIP or SWITCH
    // Semi-major and semi-minor axis from the PARAMETERS line (one number: a
    // sphere).
    std::optional<std::pair<double, double>> semiAxes;
    // The parameter lines, blank ones left out (GDAL passes over them too).
    std::vector<std::string> parameters;
};

// Raises vel::EngineError naming the keyword and value that cannot be read.
SectionFields ReadSectionFields(const ProjectionSection& section);

}  // namespace vel::prj
