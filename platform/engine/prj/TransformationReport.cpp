/*
 * Asks PROJ which datum transformation applies between two systems and turns the answer into
 * message lines. The constructor runs the whole inquiry through Find and ends in one of three
 * states: a failure text, a shared datum, or a used operation with perhaps a better one beside it.
 * AddTo tests these states in that order, and UsedLine relies on the last. Operations are listed
 * twice, first as the warp may use them and then regardless of grids, and PROJ's errors must be
 * collected between the two. AreaOf supplies the area that narrows both lists.
 */
#include "platform/engine/prj/TransformationReport.h"

#include <cpl_conv.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/WarningPrefix.h"
#include "platform/engine/base/KeptResults.h"
#include "platform/engine/prj/ProjContext.h"
#include "platform/engine/prj/ProjHandles.h"
#include "platform/engine/prj/SectionText.h"

namespace vel::prj {
namespace {

// GDAL's transformation objects are released through DestroyCT, so that the library which created
// them also frees them.
struct TransformationDeleter {
    void operator()(OGRCoordinateTransformation* transformation) const {
        OGRCoordinateTransformation::DestroyCT(transformation);
    }
};

// Pairs of systems and areas whose reports are kept for the next request.
constexpr std::size_t kKeptReports = 16;

// Thrown inside the report only, with what PROJ said.
struct NotReported {
    // Becomes failure_, which AddTo puts in the middle of a sentence and closes with a full stop,
    // so it should not end with one.
    std::string reason;
};

// Errors are appended in the order the context holds them: "A" with the errors "B" and "C" becomes
// "A: B: C".
std::string WithErrors(const std::string& what, const ProjContext& context) {
    std::string text = what;
    for (const std::string& error : context.Errors()) text += ": " + error;
    return text;
}

// Never returns null: a system PROJ cannot read ends the inquiry by exception. The word in which
// goes into the message, as in "PROJ cannot read the input system".
ProjPtr CreateCrs(const ProjContext& context, const std::string& wkt, const char* which) {
    ProjPtr crs(proj_create(context.get(), wkt.c_str()));
    if (!crs) throw NotReported{WithErrors(std::string("PROJ cannot read the ") + which + " system", context)};
    return crs;
}

// Any part that cannot be obtained counts as "not shared", so the inquiry goes on to list
// operations instead of claiming that no transformation is needed.
bool ShareDatum(const ProjContext& context, const PJ* source, const PJ* target) {
    const ProjPtr sourceGeodetic(proj_crs_get_geodetic_crs(context.get(), source));
    const ProjPtr targetGeodetic(proj_crs_get_geodetic_crs(context.get(), target));
    if (!sourceGeodetic || !targetGeodetic) return false;
    // The forced variant also gives a datum for a system defined on a datum ensemble, as WGS 84 is
    // in newer PROJ databases; the plain call would return null there.
    const ProjPtr sourceDatum(proj_crs_get_datum_forced(context.get(), sourceGeodetic.get()));
    const ProjPtr targetDatum(proj_crs_get_datum_forced(context.get(), targetGeodetic.get()));
    return sourceDatum && targetDatum &&
           proj_is_equivalent_to_with_ctx(context.get(), sourceDatum.get(), targetDatum.get(), PJ_COMP_EQUIVALENT);
}

// The settings go into the factory before the operations are created, because they decide what the
// list contains. Find calls this twice with different grid rules and otherwise equal arguments, so
// the two lists can be compared.
ProjListPtr ListOperations(const ProjContext& context, const PJ* source, const PJ* target,
                           const std::optional<GeographicArea>& area, PROJ_GRID_AVAILABILITY_USE grids) {
    PJ_CONTEXT* ctx = context.get();
    const OperationFactoryPtr factory(proj_create_operation_factory_context(ctx, nullptr));
    if (!factory) throw NotReported{WithErrors("PROJ cannot list coordinate operations", context)};
    // PROJ's default demands that an operation's area of use contain the whole area of interest.
    // Partial intersection also keeps operations that cover only part of the input.
    proj_operation_factory_context_set_spatial_criterion(ctx, factory.get(),
                                                         PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
    proj_operation_factory_context_set_grid_availability_use(ctx, factory.get(), grids);
    if (area) {
        proj_operation_factory_context_set_area_of_interest(ctx, factory.get(), area->west, area->south, area->east,
                                                            area->north);
    }
    ProjListPtr list(proj_create_operations(ctx, source, target, factory.get()));
    if (!list) throw NotReported{WithErrors("PROJ cannot list coordinate operations", context)};
    return list;
}

// The names of the operation's transformations, its conversions (map
// projections, unit changes) left out.
void AddTransformationNames(const ProjContext& context, const PJ* operation, std::vector<std::string>& names) {
    // A concatenated operation is walked step by step, and a step that is itself concatenated is
    // opened in the same way, so names come out in order of application.
    if (proj_get_type(operation) == PJ_TYPE_CONCATENATED_OPERATION) {
        const int steps = proj_concatoperation_get_step_count(context.get(), operation);
        for (int i = 0; i < steps; ++i) {
            const ProjPtr step(proj_concatoperation_get_step(context.get(), operation, i));
            if (step) AddTransformationNames(context, step.get(), names);
        }
    } else if (proj_get_type(operation) != PJ_TYPE_CONVERSION) {
        const char* name = proj_get_name(operation);
        // The name belongs to the PROJ object, which for a step is destroyed at the end of the
        // loop pass, so it is copied into the list.
        names.emplace_back(name ? name : "unnamed");
    }
}

std::string TransformationName(const ProjContext& context, const PJ* operation) {
    std::vector<std::string> names;
    AddTransformationNames(context, operation, names);
    // An operation made of conversions alone leaves the list empty; its own name is used then, so
    // the summary always has some name.
    if (names.empty()) {
        const char* name = proj_get_name(operation);
        return name ? name : "unnamed";
    }
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : " + ") + name;
    return joined;
}

// The null arguments are details not asked for, such as the full name and the URL. A grid without
// a short name is left out, since the warning could not name it.
std::vector<std::string> MissingGrids(const ProjContext& context, const PJ* operation) {
    std::vector<std::string> missing;
    const int count = proj_coordoperation_get_grid_used_count(context.get(), operation);
    for (int i = 0; i < count; ++i) {
        const char* shortName = nullptr;
        int available = 0;
        if (proj_coordoperation_get_grid_used(context.get(), operation, i, &shortName, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, &available) &&
            !available && shortName) {
            missing.emplace_back(shortName);
        }
    }
    return missing;
}

OperationSummary Summarise(const ProjContext& context, const PJ* operation) {
    OperationSummary summary;
    summary.name = TransformationName(context, operation);
    // PROJ returns a negative number when no accuracy is stated; IsMoreAccurate and AccuracyText
    // both test for that.
    summary.accuracy = proj_coordoperation_get_accuracy(context.get(), operation);
    summary.ballpark = proj_coordoperation_has_ballpark_transformation(context.get(), operation) != 0;
    summary.missingGrids = MissingGrids(context, operation);
    return summary;
}

bool IsInstantiable(const ProjContext& context, const PJ* operation) {
    return proj_coordoperation_is_instantiable(context.get(), operation) != 0;
}

// The first operation of the list that can be set up: the one the
// transformer uses.
std::optional<OperationSummary> FirstInstantiable(const ProjContext& context, PJ_OBJ_LIST* list) {
    // The order of the list is PROJ's ranking, so the scan must run forwards and stop at the first
    // success.
    for (int i = 0; i < proj_list_get_count(list); ++i) {
        const ProjPtr operation(proj_list_get(context.get(), list, i));
        if (operation && IsInstantiable(context, operation.get())) return Summarise(context, operation.get());
    }
    return std::nullopt;
}

// An unknown accuracy never wins as a candidate and always loses as the one used: 1 against 4 is
// true, 5 against -1 is true, -1 against 4 is false, and 2 against 2 is false.
bool IsMoreAccurate(const OperationSummary& candidate, const OperationSummary& used) {
    return candidate.accuracy >= 0 && (used.accuracy < 0 || candidate.accuracy < used.accuracy);
}

// The most accurate operation, in PROJ's order, that lacks a grid and would do
// better than the one used. (Trying to set such an operation up would only
// make PROJ complain of the missing grid.)
std::optional<OperationSummary> BetterWithoutGrid(const ProjContext& context, PJ_OBJ_LIST* list,
                                                  const OperationSummary& used) {
    for (int i = 0; i < proj_list_get_count(list); ++i) {
        const ProjPtr operation(proj_list_get(context.get(), list, i));
        if (!operation) continue;
        OperationSummary candidate = Summarise(context, operation.get());
        // Both conditions are needed: an operation with all its grids present was already open to
        // the first search, and one that is no more accurate is not worth a warning.
        if (!candidate.missingGrids.empty() && IsMoreAccurate(candidate, used)) return candidate;
    }
    return std::nullopt;
}

// Zero counts as a stated accuracy and is printed as "0 m"; only negative values read as unknown.
std::string AccuracyText(const OperationSummary& operation) {
    return operation.accuracy >= 0 ? "stated accuracy " + ShortestNumber(operation.accuracy) + " m"
                                   : "accuracy unknown";
}

// One word stands alone, two give "a and b", three give "a, b and c".
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + words[i];
    return text;
}

}  // namespace

TransformationReport::TransformationReport(const std::string& sourceWkt, const std::string& targetWkt,
                                           const std::optional<GeographicArea>& area)
    : hasArea_(area.has_value()) {
    // The context lives only as long as the constructor. Find stores copied texts and numbers,
    // never PROJ objects, so a report can outlive it.
    const ProjContext context;
    try {
        Find(context, sourceWkt, targetWkt, area);
    } catch (const NotReported& e) {
        // A failed inquiry still yields a usable report, whose only line gives the reason. Other
        // exceptions pass through to the caller.
        failure_ = e.reason;
    }
}

TransformationReport TransformationReport::Kept(const std::string& sourceWkt, const std::string& targetWkt,
                                                const std::optional<GeographicArea>& area) {
    static KeptResults<TransformationReport> kept(kKeptReports);
    // Seventeen significant digits tell any two different doubles apart, so areas that differ
    // slightly do not share a key. The word "none" cannot equal the text of four numbers.
    const std::string areaText =
        area ? CPLSPrintf("%.17g %.17g %.17g %.17g", area->west, area->south, area->east, area->north) : "none";
    return kept.FindOrKeep(KeyOfTexts({sourceWkt, targetWkt, areaText}),
                           [&] { return TransformationReport(sourceWkt, targetWkt, area); });
}

void TransformationReport::Find(const ProjContext& context, const std::string& sourceWkt, const std::string& targetWkt,
                                const std::optional<GeographicArea>& area) {
    const ProjPtr source = CreateCrs(context, sourceWkt, "input");
    const ProjPtr target = CreateCrs(context, targetWkt, "output");
    sameDatum_ = ShareDatum(context, source.get(), target.get());
    // used_ stays empty on this path, so AddTo has to test sameDatum_ before it calls UsedLine.
    if (sameDatum_) return;
    // With network access PROJ can fetch grids it knows of, so operations needing them stay in the
    // list; without it, an operation whose grid is not on this machine is discarded.
    const PROJ_GRID_AVAILABILITY_USE asTheWarp = proj_context_is_network_enabled(context.get())
                                                     ? PROJ_GRID_AVAILABILITY_KNOWN_AVAILABLE
                                                     : PROJ_GRID_AVAILABILITY_DISCARD_OPERATION_IF_MISSING_GRID;
    const ProjListPtr usable = ListOperations(context, source.get(), target.get(), area, asTheWarp);
    used_ = FirstInstantiable(context, usable.get());
    // Past this point used_ is set, which the comparison below and UsedLine depend on.
    if (!used_) throw NotReported{WithErrors("PROJ knows no transformation it can use between them", context)};
    // Looking into the operations that lack a grid makes PROJ complain of it:
    // only what it reported until now concerns the run.
    projErrors_ = context.Errors();
    // Without an area every region's transformations compete: a grid of
    // another continent says nothing about this grid.
    if (!area) return;
    // The same question with missing grids ignored, so operations dropped from the first list
    // appear here.
    const ProjListPtr all = ListOperations(context, source.get(), target.get(), area, PROJ_GRID_AVAILABILITY_IGNORED);
    better_ = BetterWithoutGrid(context, all.get(), *used_);
}

// A failure is reported alone, because the other members may then be only partly filled.
void TransformationReport::AddTo(MessageList& out) const {
    if (!failure_.empty()) {
        out.Add("Project: the datum transformation cannot be reported: " + failure_ + ".");
        return;
    }
    // What PROJ complained of on the way is the user's to see, not the terminal's.
    for (const std::string& error : projErrors_) out.Add("Project: PROJ reported: " + error);
    if (sameDatum_) {
        out.Add("Project: no datum transformation: the input and the output system share their datum.");
        return;
    }
    out.Add(UsedLine());
    // better_ is set only after used_, so both can be named here.
    if (better_) {
        out.Add(std::string(kWarningPrefix) + "the more accurate datum transformation " + better_->name + " (" +
                AccuracyText(*better_) + ") needs the grid " + Joined(better_->missingGrids) +
                ", which is not installed; " + used_->name + " was used instead.");
    }
}

// May be called only when used_ holds a value. A typical result is "Project: datum transformation
// X, stated accuracy 4 m.", with the remarks below placed before the full stop.
std::string TransformationReport::UsedLine() const {
    std::string line = "Project: datum transformation " + used_->name + ", " + AccuracyText(*used_);
    if (used_->ballpark) line += "; a ballpark transformation, which may be off by many metres";
    // Without an area of interest PROJ picks a transformation point by point.
    if (!hasArea_) line += "; the extent of the input is not known in degrees, so PROJ may use others in places";
    return line + ".";
}

// Transforms the four corners of the grid to longitude and latitude and takes the box around those
// that succeed.
std::optional<GeographicArea> TransformationReport::AreaOf(GDALDataset& grid, const std::string& wkt) {
    double transform[6];
    if (grid.GetGeoTransform(transform) != CE_None) return std::nullopt;
    OGRSpatialReference system;
    if (system.importFromWkt(wkt.c_str()) != OGRERR_NONE) return std::nullopt;
    // Keeps x as easting or longitude and y as northing or latitude on both sides. Without it, a
    // system defined with latitude first would swap the two and the box would be wrong.
    system.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const std::unique_ptr<OGRSpatialReference> geographic(system.CloneGeogCS());
    if (!geographic) return std::nullopt;
    geographic->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    // Some geographic systems count in other units, such as grads, where a right angle is 100.
    // Forcing degrees makes the limits of 180 and 90 below meaningful.
    geographic->SetAngularUnits(SRS_UA_DEGREE, CPLAtof(SRS_UA_DEGREE_CONV));
    const std::unique_ptr<OGRCoordinateTransformation, TransformationDeleter> toDegrees(
        OGRCreateCoordinateTransformation(&system, geographic.get()));
    if (!toDegrees) return std::nullopt;
    // In a north-up grid transform[5] is negative, so height is too. With an origin of 500000 and
    // 1000 columns of 30, width is 30000 and the right edge lies at 530000.
    const double width = grid.GetRasterXSize() * transform[1], height = grid.GetRasterYSize() * transform[5];
    // The corners run top left, top right, bottom left, bottom right; the antimeridian test below
    // relies on 0 and 1 being the top edge.
    double x[4] = {transform[0], transform[0] + width, transform[0], transform[0] + width};
    double y[4] = {transform[3], transform[3], transform[3] + height, transform[3] + height};
    int valid[4] = {0, 0, 0, 0};
    // Success is judged corner by corner through valid, so one corner outside the projection's
    // domain does not discard the others.
    toDegrees->Transform(4, x, y, nullptr, valid);
    // The box starts inside out, so the first valid corner replaces all four limits.
    GeographicArea area{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                        -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        if (!valid[i]) continue;
        any = true;
        area = {std::min(area.west, x[i]), std::min(area.south, y[i]), std::max(area.east, x[i]),
                std::max(area.north, y[i])};
    }
    // A top edge whose west corner lies east of its east corner crosses the antimeridian.
    if (valid[0] && valid[1] && x[0] > x[1]) {
        // With top corners at 170 and -170, the minimum and maximum would describe the 340 degrees
        // on the wrong side of the globe. West 170 and east -170 describe the 20 degrees the grid
        // covers; west greater than east is intended.
        area.west = x[0];
        area.east = x[1];
    }
    // Rejects a box that no corner filled and coordinates that are not plausible degrees; the
    // report then goes on without an area.
    if (!any || std::fabs(area.west) > 180 || std::fabs(area.east) > 180 || std::fabs(area.south) > 90 ||
        std::fabs(area.north) > 90) {
        return std::nullopt;
    }
    return area;
}

}  // namespace vel::prj
