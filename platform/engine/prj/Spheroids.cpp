/*
 * Holds the constant spheroid table and looks rows up by keyword or by a pair of axes. Both
 * searches scan from the top and return pointers into the table, so results stay valid for the
 * whole run and must not be freed. Row order matters where several rows share their axes.
 */
#include "platform/engine/prj/Spheroids.h"

#include <cmath>
#include <iterator>

#include "common/AsciiCase.h"
#include "platform/engine/prj/SectionText.h"

namespace vel::prj {
namespace {

// Inverse flattenings given by a semi-minor axis are derived from it.
constexpr double FromMinor(double a, double b) { return a / (a - b); }

// Axes as the ellipsoid's defining authority gives them (EPSG, or PROJ's
// ellipsoid list for the ones EPSG lacks).
constexpr Spheroid kSpheroids[] = {
    {"AIRY", "Airy 1830", 6377563.396, 299.3249646, 4001},
    {"AUSTRALIAN", "Australian National Spheroid", 6378160.0, 298.25},
    {"CLARKE1880", "Clarke 1880 (RGS)", 6378249.145, 293.465},
    {"CLARKE1866", "Clarke 1866", 6378206.4, FromMinor(6378206.4, 6356583.8), 4008},
    {"BESSEL", "Bessel 1841", 6377397.155, 299.1528128, 4004},
    {"EVEREST", "Everest 1830 (1937 Adjustment)", 6377276.345, 300.8017},
    {"EVEREST1956", "Everest 1830 (1956)", 6377301.243, 300.8017},
    {"EVEREST1969", "Everest 1830 (RSO 1969)", 6377295.664, 300.8017},
    {"EVEREST_SS", "Everest 1830 (1967 Definition)", 6377298.556, 300.8017},
    {"FISCHER1960", "Fischer 1960", 6378166.0, 298.3},
    {"FISCHER1968", "Fischer 1968", 6378150.0, 298.3},
    {"GRS80", "GRS 1980", 6378137.0, 298.257222101, 4019},
    {"HAYFORD1909", "International 1924", 6378388.0, 297.0},
    {"HELMERT1906", "Helmert 1906", 6378200.0, 298.3},
    {"HOUGH", "Hough 1960", 6378270.0, 297.0},
    {"INT1909", "International 1924", 6378388.0, 297.0, 4022},
    {"INT1924", "International 1924", 6378388.0, 297.0},
    {"KRASOVSKY", "Krassowsky 1940", 6378245.0, 298.3, 4024},
    {"MERCURY1960", "Fischer 1960", 6378166.0, 298.3},
    {"MODAIRY", "Airy Modified 1849", 6377340.189, 299.3249646},
    {"MODEVEREST", "Everest 1830 Modified", 6377304.063, 300.8017},
    {"MODIFIEDFISCHER1960", "Fischer Modified", 6378155.0, 298.3},
    {"MERCURY1968", "Fischer 1968", 6378150.0, 298.3},
    {"INT1967", "International 1967", 6378160.0, 298.25},
    {"SOUTHAMERICAN1969", "GRS 1967 Modified", 6378160.0, 298.25},
    {"SEASIA", "Southeast Asia", 6378155.0, FromMinor(6378155.0, 6356773.3205)},
    {"SPHERE", "Sphere of radius 6370997 m", 6370997.0, 0.0},
    {"WALBECK", "Walbeck", 6376896.0, FromMinor(6376896.0, 6355834.8467)},
    {"WGS66", "WGS 66", 6378145.0, 298.25},
    {"WGS72", "WGS 72", 6378135.0, 298.26},
    {"WGS84", "WGS 84", 6378137.0, 298.257223563},
    {"GDA94", "GRS 1980", 6378137.0, 298.257222101},
};

}  // namespace

std::span<const Spheroid> AllSpheroids() { return kSpheroids; }

const Spheroid* FindSpheroid(const std::string& keyword) {
    // The table's keywords are compared exactly against the upper-cased argument, so a row added
    // in lower or mixed case would never be found.
    const std::string upper = AsciiUpper(keyword);
    for (const Spheroid& spheroid : kSpheroids) {
        if (upper == spheroid.keyword) return &spheroid;
    }
    return nullptr;
}

const Spheroid* FindSpheroidByAxes(double semiMajor, double semiMinor) {
    const Spheroid* found = nullptr;
    for (const Spheroid& spheroid : kSpheroids) {
        // Both axes must agree, in metres. GRS80 and WGS84 share 6378137 and their semi-minor axes
        // differ by only about 0.0001 m, ten times this tolerance, so a much looser limit would
        // confuse them.
        if (std::fabs(spheroid.semiMajor - semiMajor) >= 1e-5 || std::fabs(spheroid.SemiMinor() - semiMinor) >= 1e-5) continue;
        // For the axes 6378388 and 297, HAYFORD1909 comes first but has no code, so the scan goes
        // on and returns INT1909 with 4022.
        if (spheroid.noDatumEpsg) return &spheroid;
        // The fallback when no matching row has a code: AUSTRALIAN wins over INT1967 and
        // SOUTHAMERICAN1969, which have the same axes.
        if (!found) found = &spheroid;
    }
    return found;
}

}  // namespace vel::prj
