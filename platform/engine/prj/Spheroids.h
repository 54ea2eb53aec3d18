#pragma once
// The spheroid keywords a SPHEROID line may name, with their axes.

#include <span>
#include <string>

namespace vel::prj {

struct Spheroid {
    const char* keyword;      // as written in a projection file
    const char* name;         // the ellipsoid's own name
    double semiMajor;         // metres
    double inverseFlattening; // 0 for a sphere
    // The EPSG geographic system of "no datum" on this spheroid, for the
    // spheroids GDAL knows by keyword in prj.adf files (it reads them so).
    int noDatumEpsg = 0;
    double SemiMinor() const { return inverseFlattening == 0 ? semiMajor : semiMajor * (1 - 1 / inverseFlattening); }
};

// Every keyword, in the order help texts list them.
std::span<const Spheroid> AllSpheroids();
// The spheroid of that keyword (any case), or nullptr.
const Spheroid* FindSpheroid(const std::string& keyword);
// The first keyword whose axes are those (within 0.01 mm), or nullptr;
// a keyword GDAL knows comes before the others.
const Spheroid* FindSpheroidByAxes(double semiMajor, double semiMinor);

}  // namespace vel::prj
