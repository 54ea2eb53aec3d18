/*
 * Works out the geographic system under a section's coordinates, along with a shift to WGS84 where
 * the datum comes from gt_datum.csv. MakeGeodeticBase first reads the spheroid the section states,
 * then goes through the possible sources in order of precedence and returns at the first that
 * applies. A stated spheroid is either checked against the chosen system or, when no datum
 * applies, becomes the base itself. Contradictions are raised as errors that name both sides,
 * which is why an ellipsoid carries the line it came from.
 */
#include "platform/engine/prj/GeodeticBase.h"

#include <cmath>
#include <string>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/DatumCodes.h"
#include "platform/engine/prj/DatumShiftTable.h"
#include "platform/engine/prj/SectionText.h"
#include "platform/engine/prj/Spheroids.h"

namespace vel::prj {
namespace {

struct Ellipsoid {
    std::string name;
    double semiMajor;
    double inverseFlattening;  // 0 for a sphere
    std::string source;        // the line it comes from, for messages
    // The zero that marks a sphere is tested first, as it cannot be divided by; otherwise b = a(1
    // - 1/rf).
    double SemiMinor() const { return inverseFlattening == 0 ? semiMajor : semiMajor * (1 - 1 / inverseFlattening); }
};

// Equal axes give the 0 that marks a sphere instead of a division by zero. For 6378137 and
// 6356752.314 the result is about 298.257.
double InverseFlattening(double a, double b) { return a == b ? 0.0 : a / (a - b); }

// Compares the axes to within a centimetre, so that axes written with few decimals agree with
// those computed from a flattening: 6356583.8 matches 6356583.799.
bool SameAxes(const Ellipsoid& one, double a, double b) {
    return std::fabs(one.semiMajor - a) < 1e-2 && std::fabs(one.SemiMinor() - b) < 1e-2;
}

// The ellipsoid of the SPHEROID line and of the semi-axes, which must agree.
std::optional<Ellipsoid> ExplicitEllipsoid(const SectionFields& fields) {
    std::optional<Ellipsoid> named;
    if (!fields.spheroid.empty()) {
        const Spheroid* spheroid = FindSpheroid(fields.spheroid);
        if (!spheroid) throw EngineError("SPHEROID " + fields.spheroid + " is not a known spheroid");
        named = Ellipsoid{spheroid->name, spheroid->semiMajor, spheroid->inverseFlattening, "SPHEROID " + fields.spheroid};
    }
    if (!fields.semiAxes) return named;
    const auto [a, b] = *fields.semiAxes;
    const Ellipsoid axes{"unknown", a, InverseFlattening(a, b), "PARAMETERS " + FormatNumber(a) + " " + FormatNumber(b)};
    if (named && !SameAxes(*named, a, b)) throw EngineError(axes.source + " contradicts " + named->source);
    // When both are given and agree, the named one is kept for its name; axes alone give a
    // spheroid called "unknown".
    return named ? named : axes;
}

// A section that states no spheroid has nothing to contradict, so an empty value passes.
void CheckEllipsoid(const std::optional<Ellipsoid>& given, const OGRSpatialReference& crs, const std::string& owner) {
    if (!given) return;
    const std::array<double, 2> axes = SemiAxesOf(crs);
    if (!SameAxes(*given, axes[0], axes[1])) {
        throw EngineError(given->source + " is not the spheroid of " + owner + " (" +
                          (crs.GetAttrValue("SPHEROID") ? crs.GetAttrValue("SPHEROID") : "its own") + ")");
    }
}

OGRSpatialReference FromEpsg(int code, const std::string& owner) {
    OGRSpatialReference crs;
    if (crs.importFromEPSG(code) != OGRERR_NONE) {
        throw EngineError(owner + " cannot be expressed: PROJ's database has no EPSG:" + std::to_string(code));
    }
    return crs;
}

OGRSpatialReference OnEllipsoid(const std::string& crsName, const std::string& datumName, const Ellipsoid& ellipsoid) {
    OGRSpatialReference crs;
    // The prime meridian and angular unit are left at GDAL's defaults, Greenwich and degrees, as
    // GeodeticBase promises.
    crs.SetGeogCS(crsName.c_str(), datumName.c_str(), ellipsoid.name.c_str(), ellipsoid.semiMajor,
                  ellipsoid.inverseFlattening);
    return crs;
}

// No datum: EPSG's system of no datum on the spheroid where GDAL reads a
// prj.adf so, a datum named "unknown" as GDAL names it otherwise.
OGRSpatialReference WithoutDatum(const Ellipsoid& ellipsoid) {
    // The search goes by axes, so semi-axes from a PARAMETERS line or a sphere's radius can also
    // reach a known spheroid's EPSG system. A noDatumEpsg of 0 means there is none.
    const Spheroid* known = FindSpheroidByAxes(ellipsoid.semiMajor, ellipsoid.SemiMinor());
    if (known && known->noDatumEpsg) return FromEpsg(known->noDatumEpsg, "the spheroid " + ellipsoid.name);
    return OnEllipsoid("unknown", "unknown", ellipsoid);
}

// Not to be called with NoDatum: that kind has no shift code and would end in the missing-row
// error.
GeodeticBase FromDatum(const DatumCode& datum, const std::optional<Ellipsoid>& given) {
    const std::string owner = "DATUM " + datum.code;
    if (datum.kind == DatumKind::Refused) throw EngineError(owner + " cannot be expressed: " + datum.reason);
    GeodeticBase base;
    if (datum.kind == DatumKind::Epsg) {
        base.crs = FromEpsg(datum.epsg, owner);
    } else {
        const DatumShift* shift = DatumShiftTable::Installed().Find(datum.shiftCode);
        if (!shift) {
            throw EngineError(owner + " cannot be expressed: GDAL's gt_datum.csv has no readable row " + datum.shiftCode);
        }
        base.crs = OnEllipsoid(datum.code, shift->name, {shift->ellipsoidName, shift->semiMajor, shift->inverseFlattening, ""});
        // The shift is returned beside the system, not set on it, because BuildCrs gives it to the
        // final system built on this base.
        base.toWgs84 = std::array<double, 3>{shift->dx, shift->dy, shift->dz};
    }
    CheckEllipsoid(given, base.crs, owner);
    return base;
}

}  // namespace


std::array<double, 2> SemiAxesOf(const OGRSpatialReference& crs) {
    OGRErr error = OGRERR_NONE;
    const double a = crs.GetSemiMajor(&error);
    const double b = crs.GetSemiMinor(&error);
    return {a, b};
}

GeodeticBase MakeGeodeticBase(const SectionFields& fields, const GeodeticRequest& request) {
    // Read before any source is chosen, so that a SPHEROID line and semi-axes that disagree are an
    // error whatever the datum.
    const std::optional<Ellipsoid> given = ExplicitEllipsoid(fields);
    // A state plane zone has already settled the datum, so the DATUM line is not looked up again;
    // a stated spheroid must still fit it.
    if (request.lockedEpsg) {
        GeodeticBase base{FromEpsg(request.lockedEpsg, "DATUM " + fields.datum), std::nullopt};
        CheckEllipsoid(given, base.crs, "DATUM " + fields.datum);
        return base;
    }
    // A missing DATUM line gives no value, while DATUM NONE gives one of kind NoDatum. The
    // difference matters below, where a fixed grid's own datum is used for the first and not for
    // the second.
    const std::optional<DatumCode> datum =
        fields.datum.empty() ? std::nullopt : std::optional<DatumCode>(LookUpDatum(fields.datum));
    if (datum && datum->kind != DatumKind::NoDatum) {
        if (request.sphereRadius) {
            throw EngineError("DATUM " + datum->code + " cannot apply to the sphere of radius " +
                              FormatNumber(*request.sphereRadius) + ": give the radius as 0 to use the datum's spheroid");
        }
        return FromDatum(*datum, given);
    }
    if (request.sphereRadius) {
        // A spheroid stated beside the radius must be that same sphere, with both of its axes
        // equal to r.
        const double r = *request.sphereRadius;
        if (given && !SameAxes(*given, r, r)) {
            throw EngineError(given->source + " contradicts the sphere of radius " + FormatNumber(r));
        }
        return {WithoutDatum({"sphere of radius " + FormatNumber(r) + " m", r, 0, ""}), std::nullopt};
    }
    if (request.defaultEpsg && !datum) {
        GeodeticBase base{FromEpsg(request.defaultEpsg, "the projection's own datum"), std::nullopt};
        CheckEllipsoid(given, base.crs, "the projection's own datum");
        return base;
    }
    if (given) return {WithoutDatum(*given), std::nullopt};
    // Reached with a default only under DATUM NONE, since a missing DATUM line returned above. The
    // grid's spheroid is kept and its datum dropped.
    if (request.defaultEpsg) {
        const GeodeticBase base{FromEpsg(request.defaultEpsg, "the projection's own datum"), std::nullopt};
        const std::array<double, 2> axes = SemiAxesOf(base.crs);
        const char* name = base.crs.GetAttrValue("SPHEROID");
        return {WithoutDatum({name ? name : "unknown", axes[0], InverseFlattening(axes[0], axes[1]), ""}), std::nullopt};
    }
    // The spheroid table must keep its CLARKE1866 entry, as the result is dereferenced directly.
    const Spheroid& clarke = *FindSpheroid("CLARKE1866");
    return {WithoutDatum({clarke.name, clarke.semiMajor, clarke.inverseFlattening, ""}), std::nullopt};
}

}  // namespace vel::prj
