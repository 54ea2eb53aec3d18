#pragma once
// The projection a coverage keeps of its own (its prj.adf), as far as the
// tool asks for it: the unit its coordinates are in.

#include <optional>
#include <string>

namespace ostrel {

class CoverageProjection {
public:
    // Opens workspace/name as a coverage and names the unit of its spatial
    // reference: the linear unit of a projected one ("Meter", "Foot"), the
    // angular unit of a geographic one ("Degree", "Radian"), empty for one
    // that is unknown or names another unit. None when it is no coverage.
    static std::optional<std::string> UnitName(const std::string& workspace, const std::string& name);
};

}  // namespace ostrel
