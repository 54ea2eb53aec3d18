/*
 * Turns a planned section into a GDAL spatial reference. BuildCrs first asks MakeGeodeticBase for
 * the geographic system under the coordinates, then lets the kind of the plan's projection entry
 * pick a geographic, geocentric or projected builder, each of which derives its result from that
 * base. The datum's shift to WGS84 and the axis mapping go on the finished system, because the
 * builders may return a new object rather than the base. ProjectedDefinition writes the projection
 * part of the PROJ string, to which BuildProjected adds the spheroid and units.
 */
#include "platform/engine/prj/CrsBuilder.h"

#include <ogr_spatialref.h>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/ProjBridge.h"

namespace vel::prj {
namespace {


// A system whose axes were changed is no longer the one its EPSG code names:
// the identifier goes, so that nothing takes the code's axes for it.
void DropIdentifier(OGRSpatialReference& srs, const std::string& name) {
    std::string wkt = Wkt2(srs);
    // An identifier belongs to the system itself when its closing bracket is the last but one
    // character, as in GEOGCRS[...,ID["EPSG",4326]]. The erase then leaves the final bracket in
    // place. One nested deeper is followed by more brackets and stays.
    const std::size_t id = wkt.rfind(",ID[\"EPSG\",");
    if (id != std::string::npos && wkt.find(']', id) == wkt.size() - 2) wkt.erase(id, wkt.size() - 1 - id);
    // The first quoted string in the text is the system's own name.
    const std::size_t quote = wkt.find('"');
    const std::size_t end = wkt.find('"', quote + 1);
    if (quote != std::string::npos && end != std::string::npos) wkt.replace(quote + 1, end - quote - 1, name);
    srs.importFromWkt(wkt.c_str());
}

std::string UnitsDefinition(const SectionUnits& units) {
    // Each piece starts with a blank so that it can be appended to a definition. FEET is the US
    // survey foot, 1200/3937 m; for other units the factor is the number of metres in one unit.
    if (units.keyword == "METERS") return " +units=m";
    if (units.keyword == "FEET") return " +units=us-ft";
    return " +to_meter=" + ProjNumber(units.factor);
}

std::unique_ptr<OGRSpatialReference> BuildGeographic(const SectionPlan& plan, const OGRSpatialReference& base) {
    auto crs = std::make_unique<OGRSpatialReference>(base);
    // The base is already in degrees, so DD needs no change. The factor is in radians per unit.
    if (plan.units.keyword != "DD") crs->SetAngularUnits(plan.units.name.c_str(), plan.units.factor);
    if (plan.westward || plan.southward) {
        crs->SetAxes("GEOGCS", "Longitude", plan.westward ? OAO_West : OAO_East, "Latitude",
                     plan.southward ? OAO_South : OAO_North);
        DropIdentifier(*crs, std::string(base.GetName()) + " (QUADRANT " + plan.fields.quadrant + ")");
    }
    // The shifts apply to the coordinates as written, after the quadrant's
    // change of sign, and in the section's unit; PROJ offsets the eastward
    // and northward values.
    if (plan.fields.xshift != 0 || plan.fields.yshift != 0) {
        crs = ShiftedGeographic(*crs, plan.westward ? -plan.fields.xshift : plan.fields.xshift,
                                plan.southward ? -plan.fields.yshift : plan.fields.yshift,
                                {plan.units.name, plan.units.factor});
    }
    return crs;
}

std::unique_ptr<OGRSpatialReference> BuildGeocentric(const SectionPlan& plan, const OGRSpatialReference& base) {
    auto crs = std::make_unique<OGRSpatialReference>();
    // The datum is copied from the base after the geocentric node exists, and the section's linear
    // units are set last.
    crs->SetGeocCS((std::string(base.GetName()) + " geocentric").c_str());
    if (crs->CopyGeogCSFrom(&base) != OGRERR_NONE) throw EngineError("GDAL cannot make a geocentric system of the datum");
    crs->SetLinearUnits(plan.units.name.c_str(), plan.units.factor);
    return crs;
}

std::unique_ptr<OGRSpatialReference> BuildProjected(const SectionPlan& plan, const OGRSpatialReference& base) {
    const std::array<double, 2> axes = SemiAxesOf(base);
    // The spheroid goes in as explicit semi-axes, since ProjectedDefinition leaves it out;
    // +type=crs makes PROJ read the string as a coordinate system and not as an operation.
    const std::string definition = ProjectedDefinition(plan) + " +a=" + ProjNumber(axes[0]) +
                                   " +b=" + ProjNumber(axes[1]) + UnitsDefinition(plan.units) + " +type=crs";
    return ProjectedOnBase(definition, base, std::string("the parameters of the projection ") + plan.entry->name);
}

}  // namespace

std::string ProjectedDefinition(const SectionPlan& plan) {
    // PROJ's utm fixes its own false origin, so a shifted UTM section has to take the general form
    // below, where +x_0 and +y_0 can carry the shift.
    if (plan.entry->kind == ProjectionKind::Utm && plan.fields.xshift == 0 && plan.fields.yshift == 0) {
        return "+proj=utm +zone=" + std::to_string(plan.utmZone) + (plan.south ? " +south" : "");
    }
    // PROJ's false origin is in metres, the shifts in the section's units.
    const MetreShift shift = ShiftInMetres(plan);
    return plan.conversion.proj + " +x_0=" + ProjNumber(plan.conversion.falseEasting + shift.x) +
           " +y_0=" + ProjNumber(plan.conversion.falseNorthing + shift.y);
}

std::unique_ptr<OGRSpatialReference> BuildCrs(const SectionPlan& plan) {
    const GeodeticBase base = MakeGeodeticBase(plan.fields, plan.geodetic);
    std::unique_ptr<OGRSpatialReference> crs;
    switch (plan.entry->kind) {
        case ProjectionKind::Geographic:
            crs = BuildGeographic(plan, base.crs);
            break;
        case ProjectionKind::Geocentric:
            crs = BuildGeocentric(plan, base.crs);
            break;
        default:
            crs = BuildProjected(plan, base.crs);
            break;
    }
    // Filled for a datum taken from gt_datum.csv; a base made from an EPSG code leaves it empty.
    if (base.toWgs84) {
        const auto& shift = *base.toWgs84;
        if (crs->SetTOWGS84(shift[0], shift[1], shift[2]) != OGRERR_NONE) {
            throw EngineError("DATUM " + plan.fields.datum + ": its shift to WGS84 cannot be given to this coordinate system");
        }
    }
    crs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return crs;
}

}  // namespace vel::prj
