/*
 * Carries coordinate systems between GDAL and PROJ as WKT2 text: a GDAL base is exported, rebuilt
 * as a PROJ object, changed there, and imported back into a new GDAL object. ConversionOf goes the
 * other way, taking a projected system apart into PROJ parameters that can be put on another base.
 * A ProjContext opens each piece of PROJ work and outlives its handles, and a null result becomes
 * an EngineError before it can reach the next call.
 */
#include "platform/engine/prj/ProjBridge.h"

#include <cpl_string.h>
#include <ogr_spatialref.h>
#include <ogr_srs_api.h>
#include <proj.h>
#include <proj_experimental.h>

#include <sstream>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/ProjContext.h"
#include "platform/engine/prj/ProjHandles.h"
#include "platform/engine/prj/SectionText.h"

namespace vel::prj {
namespace {

std::unique_ptr<OGRSpatialReference> FromProj(const ProjContext& context, const PJ* crs) {
    const char* options[] = {"MULTILINE=NO", nullptr};
    const char* wkt = proj_as_wkt(context.get(), crs, PJ_WKT2_2019, options);
    auto srs = std::make_unique<OGRSpatialReference>();
    // The text belongs to the PROJ object, so it is imported here while `crs` is still alive and
    // is not freed.
    if (wkt == nullptr || srs->importFromWkt(wkt) != OGRERR_NONE) {
        throw EngineError("the coordinate system PROJ made cannot be read back by GDAL");
    }
    return srs;
}

// Takes a PROJ string or WKT alike, as proj_create accepts both; `what` names the object in the
// error.
ProjPtr Create(const ProjContext& context, const std::string& definition, const std::string& what) {
    ProjPtr object(proj_create(context.get(), definition.c_str()));
    if (!object) throw EngineError("PROJ refuses " + what + ": " + context.LastError());
    return object;
}

// Tokens for the datum, spheroid, units or type, which the new base and the caller supply again.
// The "=" in a prefix keeps longer names apart: "+alpha=30" does not begin with "+a=" and is kept.
bool IsDroppedToken(const std::string& token) {
    static const char* const dropped[] = {"+datum=", "+ellps=", "+towgs84=", "+nadgrids=", "+units=", "+to_meter=",
                                          "+no_defs", "+type=", "+a=", "+b=", "+rf=", "+R=", "+f=", "+wktext"};
    for (const char* prefix : dropped) {
        if (token.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

}  // namespace

std::string Wkt2(const OGRSpatialReference& srs) {
    char* text = nullptr;
    const char* options[] = {"FORMAT=WKT2_2019", "MULTILINE=NO", nullptr};
    srs.exportToWkt(&text, options);
    std::string wkt = text ? text : "";
    CPLFree(text);
    return wkt;
}

std::string ProjNumber(double value) { return ShortestNumber(value); }

// For "+proj=tmerc +lat_0=0 +x_0=500000 +y_0=0 +units=m", proj becomes "+proj=tmerc +lat_0=0" and
// falseEasting 500000. Dropping the units does not change the false origin, since PROJ gives x_0
// and y_0 in metres whatever the units.
ProjConversion ConversionOf(const OGRSpatialReference& projected) {
    char* text = nullptr;
    projected.exportToProj4(&text);
    std::istringstream tokens(text ? text : "");
    CPLFree(text);
    ProjConversion conversion;
    std::string token;
    while (tokens >> token) {
        if (token.rfind("+x_0=", 0) == 0) {
            conversion.falseEasting = ParseNumber(token.substr(5)).value_or(0);
        } else if (token.rfind("+y_0=", 0) == 0) {
            conversion.falseNorthing = ParseNumber(token.substr(5)).value_or(0);
        } else if (!IsDroppedToken(token)) {
            conversion.proj += (conversion.proj.empty() ? "" : " ") + token;
        }
    }
    return conversion;
}

std::unique_ptr<OGRSpatialReference> ProjectedOnBase(const std::string& projCrs, const OGRSpatialReference& base,
                                                     const std::string& what) {
    ProjContext context;
    // The operation alone is instantiated first: PROJ checks the parameters
    // only when it sets a projection up.
    std::string operation = projCrs;
    // Without " +type=crs" (10 characters, its blank included) PROJ makes an operation instead of
    // a system. Only the copy is cut; `projCrs` keeps the token for the system made below.
    if (const std::size_t type = operation.find(" +type=crs"); type != std::string::npos) operation.erase(type, 10);
    Create(context, operation, what);
    const ProjPtr crs = Create(context, projCrs, what);
    const ProjPtr geodetic = Create(context, Wkt2(base), "the datum");
    // Swaps only the geodetic base; the conversion and the axes with their units stay those of
    // `projCrs`.
    const ProjPtr placed(proj_crs_alter_geodetic_crs(context.get(), crs.get(), geodetic.get()));
    if (!placed) throw EngineError("PROJ cannot put " + what + " on the datum: " + context.LastError());
    return FromProj(context, placed.get());
}

std::unique_ptr<OGRSpatialReference> ShiftedGeographic(const OGRSpatialReference& base, double longitudeOffset,
                                                       double latitudeOffset, const AngleUnit& unit) {
    ProjContext context;
    const ProjPtr geographic = Create(context, Wkt2(base), "the datum");
    // Latitude goes first here, though the function takes longitude first. Each offset carries its
    // own unit, so PROJ converts it: 3600 in arc-seconds moves a base in degrees by 1.
    PJ_PARAM_DESCRIPTION offsets[] = {
        {"Latitude offset", "EPSG", "8601", latitudeOffset, unit.name.c_str(), unit.radians, PJ_UT_ANGULAR},
        {"Longitude offset", "EPSG", "8602", longitudeOffset, unit.name.c_str(), unit.radians, PJ_UT_ANGULAR},
    };
    const ProjPtr conversion(proj_create_conversion(context.get(), "XSHIFT and YSHIFT", nullptr, nullptr,
                                                    "Geographic2D offsets", "EPSG", "9619", 2, offsets));
    // The shifted system reuses the base's axes, so its axis order and angular unit stay the same.
    const ProjPtr cs(proj_crs_get_coordinate_system(context.get(), geographic.get()));
    if (!conversion || !cs) throw EngineError("PROJ cannot shift the geographic coordinates: " + context.LastError());
    const std::string name = std::string(base.GetName() ? base.GetName() : "unknown") + " shifted";
    const ProjPtr shifted(proj_create_derived_geographic_crs(context.get(), name.c_str(), geographic.get(),
                                                             conversion.get(), cs.get()));
    if (!shifted) throw EngineError("PROJ cannot shift the geographic coordinates: " + context.LastError());
    return FromProj(context, shifted.get());
}

}  // namespace vel::prj
