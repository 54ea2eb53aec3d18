#pragma once
// Transforms coverage coordinates from the input system into the output
// system with PROJ, through GDAL's coordinate transformation, as ogr2ogr
// does, in the traditional GIS order (x east, y north) whatever the systems'
// axis order.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/coverage/CoverageTypes.h"
#include "platform/engine/prj/TransformationReport.h"

class OGRCoordinateTransformation;

namespace vel {

class CoverTransform {
public:
    // Raises EngineError when GDAL finds no transformation between the systems.
    CoverTransform(const std::string& sourceWkt, const std::string& targetWkt);
    ~CoverTransform();
    // Another transformation the same, for another thread.
    std::unique_ptr<CoverTransform> Clone() const;

    // In place; raises EngineError naming `what` when a point cannot be
    // transformed (it lies outside the projection's domain).
    void Apply(std::vector<coverage::Point>& points, const std::string& what);
    coverage::Point Apply(coverage::Point point, const std::string& what);

    // The box of the source system in degrees of its own geographic system,
    // the area the transformation report asks PROJ about.
    static std::optional<prj::GeographicArea> AreaOf(const coverage::Box& box, const std::string& sourceWkt);

private:
    explicit CoverTransform(std::unique_ptr<OGRCoordinateTransformation> transform);

    std::unique_ptr<OGRCoordinateTransformation> transform_;
    std::vector<double> x_, y_;
    std::vector<int> success_;
};

}  // namespace vel
