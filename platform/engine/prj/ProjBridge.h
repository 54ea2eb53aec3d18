#pragma once
// What GDAL's spatial reference cannot do by itself, done with PROJ: a
// projected system from a PROJ string put on any geodetic base, a geographic
// system shifted by offsets, and the PROJ string of a system's conversion.

#include <memory>
#include <string>

class OGRSpatialReference;

namespace vel::prj {

// A conversion as PROJ parameters, its false origin kept apart (metres).
struct ProjConversion {
    std::string proj;  // "+proj=tmerc +lat_0=30.5 ...", without x_0, y_0, units or spheroid
    double falseEasting = 0;
    double falseNorthing = 0;
};

// The conversion of a projected system.
ProjConversion ConversionOf(const OGRSpatialReference& projected);

// The projected system of `projCrs` (a PROJ string of a projected system,
// units included) on the geodetic system `base`. Raises vel::EngineError
// with PROJ's reason when PROJ refuses the parameters; `what` names them.
std::unique_ptr<OGRSpatialReference> ProjectedOnBase(const std::string& projCrs, const OGRSpatialReference& base,
                                                     const std::string& what);

// An angular unit: its name and its size in radians.
struct AngleUnit {
    std::string name;
    double radians = 1;
};

// The geographic system whose coordinates are those of `base` plus the
// offsets, given in `unit` whatever angular unit `base` has.
std::unique_ptr<OGRSpatialReference> ShiftedGeographic(const OGRSpatialReference& base, double longitudeOffset,
                                                       double latitudeOffset, const AngleUnit& unit);

// The system as one line of WKT2.
std::string Wkt2(const OGRSpatialReference& srs);

// A PROJ number: the shortest text that reads back the same.
std::string ProjNumber(double value);

}  // namespace vel::prj
