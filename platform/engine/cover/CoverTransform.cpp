/*
 * Projects coverage points with a GDAL transformation built once from two WKT texts. The batch
 * Apply splits the points into separate x and y arrays, has GDAL change them in one call and
 * copies them back after checking each; the single-point Apply goes through it. The arrays are
 * members kept between calls, so one object must not serve two threads at once, and Clone gives
 * another thread its own. AreaOf uses no object: it builds its own transformation to degrees and
 * answers nothing where the others raise.
 */
#include "platform/engine/cover/CoverTransform.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/base/EngineError.h"

namespace vel {
namespace {

std::unique_ptr<OGRSpatialReference> SystemOf(const std::string& wkt) {
    auto srs = std::make_unique<OGRSpatialReference>();
    if (srs->importFromWkt(wkt.c_str()) != OGRERR_NONE) throw EngineError("Project: a system cannot be read back");
    // Without this, a system whose authority puts latitude first would take x as latitude and swap
    // the axes.
    srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

}  // namespace

CoverTransform::CoverTransform(const std::string& sourceWkt, const std::string& targetWkt) {
    const auto source = SystemOf(sourceWkt);
    const auto target = SystemOf(targetWkt);
    transform_.reset(OGRCreateCoordinateTransformation(source.get(), target.get()));
    if (!transform_) throw EngineError("Project: no transformation between the input and the output system.");
}

CoverTransform::CoverTransform(std::unique_ptr<OGRCoordinateTransformation> transform)
    : transform_(std::move(transform)) {}

CoverTransform::~CoverTransform() = default;

std::unique_ptr<CoverTransform> CoverTransform::Clone() const {
    std::unique_ptr<OGRCoordinateTransformation> copy(transform_->Clone());
    if (!copy) throw EngineError("Project: the transformation between the input and the output system cannot be shared.");
    // make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<CoverTransform>(new CoverTransform(std::move(copy)));
}

void CoverTransform::Apply(std::vector<coverage::Point>& points, const std::string& what) {
    if (points.empty()) return;
    if (points.size() > static_cast<std::size_t>(INT_MAX)) throw EngineError("Project: " + what + " has too many vertices");
    x_.resize(points.size());
    y_.resize(points.size());
    // Flags start at 0, so a point GDAL leaves unmarked counts as failed.
    success_.assign(points.size(), 0);
    for (std::size_t i = 0; i < points.size(); ++i) x_[i] = points[i].x, y_[i] = points[i].y;
    transform_->Transform(static_cast<int>(points.size()), x_.data(), y_.data(), nullptr, nullptr, success_.data());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // points[i] still holds the input coordinates here, so the message names them. A failure
        // at index 5 leaves points 0 to 4 already projected, so after an exception the vector
        // mixes both systems.
        if (!success_[i] || !std::isfinite(x_[i]) || !std::isfinite(y_[i])) {
            throw EngineError("Project: " + what + ": the point (" + std::to_string(points[i].x) + ", " +
                              std::to_string(points[i].y) + ") cannot be projected into the output system");
        }
        points[i] = {x_[i], y_[i]};
    }
}

coverage::Point CoverTransform::Apply(coverage::Point point, const std::string& what) {
    std::vector<coverage::Point> one{point};
    Apply(one, what);
    return one.front();
}

std::optional<prj::GeographicArea> CoverTransform::AreaOf(const coverage::Box& box, const std::string& sourceWkt) {
    if (box.Empty()) return std::nullopt;
    try {
        const auto source = SystemOf(sourceWkt);
        std::unique_ptr<OGRSpatialReference> geographic(source->CloneGeogCS());
        if (!geographic) return std::nullopt;
        geographic->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        std::unique_ptr<OGRCoordinateTransformation> toDegrees(
            OGRCreateCoordinateTransformation(source.get(), geographic.get()));
        if (!toDegrees) return std::nullopt;
        // Points along the edges: a projected box's edges are curves in degrees.
        constexpr int kSteps = 20;
        std::vector<double> x, y;
        // Each round adds one point per edge, 84 in all with the corners repeated. For a box from
        // (0, 0) to (100, 40), round 5 gives (25, 0), (25, 40), (0, 10) and (100, 10).
        for (int i = 0; i <= kSteps; ++i) {
            const double fx = box.xmin + (box.xmax - box.xmin) * i / kSteps;
            const double fy = box.ymin + (box.ymax - box.ymin) * i / kSteps;
            for (const auto& [px, py] : {std::pair{fx, box.ymin}, {fx, box.ymax}, {box.xmin, fy}, {box.xmax, fy}}) {
                x.push_back(px);
                y.push_back(py);
            }
        }
        std::vector<int> success(x.size(), 0);
        toDegrees->Transform(static_cast<int>(x.size()), x.data(), y.data(), nullptr, nullptr, success.data());
        // Starts inside out, so the first point that succeeds sets all four sides.
        prj::GeographicArea area{180, 90, -180, -90};
        bool any = false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!success[i]) continue;
            any = true;
            area.west = std::min(area.west, x[i]);
            area.east = std::max(area.east, x[i]);
            area.south = std::min(area.south, y[i]);
            area.north = std::max(area.north, y[i]);
        }
        if (!any) return std::nullopt;
        return area;
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

}  // namespace vel
