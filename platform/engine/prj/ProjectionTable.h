#pragma once
// The projections a PROJECTION line may name, and the parameter lines each
// takes after PARAMETERS, in this order (one line each; angles in degrees,
// minutes and seconds, "-96 00 00", or decimal degrees; lengths in metres;
// FE, FN: false easting and northing; "radius": the radius of the sphere of
// reference, 0 for the section's own spheroid):
//
// Projection              Lines   Parameter lines
// ALASKA_E                -       refused: PROJ has no modified transverse Mercator of Alaska
// ALASKA_GRID             0       none (modified-stereographic conformal of Alaska)
// ALBERS                  6       1st standard parallel, 2nd standard parallel, central meridian, latitude of origin, FE, FN
// AZIMUTHAL               5       radius, longitude of centre, latitude of centre, FE, FN (azimuthal equidistant)
// BIPOLAR_OBLIQUE         0       none (bipolar oblique conic conformal, spherical)
// BONNE                   4       central meridian, standard parallel, FE, FN
// CASSINI                 4       central meridian, latitude of origin, FE, FN
// CHAMBERLIN              6       longitude and latitude of the 1st, 2nd and 3rd control point (trimetric)
// CRASTER_PARABOLIC       1       central meridian
// CYLINDRICAL             3 to 5  radius, central meridian, standard parallel[, FE[, FN]] (equal-area); the oblique form of 6 lines is refused
// ECKERT IV               1       central meridian
// ECKERT VI               1       central meridian
// EQUIDISTANT             4 to 6  1 (one standard parallel), standard parallel; or 1st and 2nd standard parallel; then central meridian, latitude of origin[, FE[, FN]] (conic)
// EQUIRECTANGULAR         5       radius, central meridian, latitude of true scale, FE, FN
// FLAT_POLAR_QUARTIC      1       central meridian
// GALL_STEREOGRAPHIC      1       central meridian
// GEOCENTRIC              0       none
// GEOGRAPHIC              0       none
// GNOMONIC                5       radius, longitude of centre, latitude of centre, FE, FN
// GREATBRITAIN_GRID       0       none (British National Grid; OSGB 1936 unless a DATUM line says otherwise)
// GRINTEN                 4       radius, central meridian, FE, FN (van der Grinten I)
// HAMMER-AITOFF           1       central meridian
// LAMBERT                 6       1st standard parallel, 2nd standard parallel, central meridian, latitude of origin, FE, FN (conformal conic)
// LAMBERT AZIMUTH         5       radius, longitude of centre, latitude of centre, FE, FN (azimuthal equal-area)
// LAMBERT_AZIMUTHAL       4       longitude of centre, latitude of centre, FE, FN (the same, as prj.adf files write it)
// LOCAL                   -       refused: a local system has no definition on the earth
// MERCATOR                4       central meridian, latitude of true scale, FE, FN
// MILLER                  4       radius, central meridian, FE, FN
// MOLLWEIDE               1       central meridian
// NEWZEALAND_GRID         0       none (New Zealand Map Grid; NZGD 1949 unless a DATUM line says otherwise)
// OBLIQUE_MERCATOR        7       radius, scale factor, azimuth of the central line, longitude of centre, latitude of centre, FE, FN
//                         9       radius, scale factor, longitude and latitude of the 1st and of the 2nd point of the central line, latitude of centre, FE, FN
// ORTHOGRAPHIC            5       radius, longitude of centre, latitude of centre, FE, FN
// PERSPECTIVE             6       radius, height of the point of view above the surface, longitude of centre, latitude of centre, FE, FN
// POLAR                   4       central meridian, latitude of true scale (its sign picks the pole), FE, FN (stereographic)
// POLYCONIC               4       central meridian, latitude of origin, FE, FN
// ROBINSON                3       central meridian, FE, FN
// RSO                     1       MALAYA (or MALAYSIA) or BORNEO (rectified skew orthomorphic)
// SIMPLE_CONIC            4 or 5  1 (one standard parallel), central meridian, latitude of origin, standard parallel[, not used];
//                                 or 2 (any number but 1), central meridian, latitude of origin, 1st and 2nd standard parallel
// SINUSOIDAL              4       radius, central meridian, FE, FN
// SPACE OBLIQUE MERCATOR  2       Landsat number (1 to 5), path number
// STATEPLANE              0       none (ZONE or FIPSZONE; DATUM NAD27, NAD83, HPGN or OLD_HAWAIIAN)
// STEREOGRAPHIC           5 or 6  2, central meridian, latitude of origin, view (EQUATORIAL, NORTHPOLE or SOUTHPOLE),
//                                 scale factor (EQUATORIAL) or standard parallel (the poles)[, not used];
//                         6       or 1 (any number but 2), radius, longitude of centre, latitude of centre, FE, FN
// TIMES                   4       radius, central meridian, FE, FN
// TRANSVERSE              5       scale factor, central meridian, latitude of origin, FE, FN
// TWO_POINT_EQUIDISTANT   4       longitude and latitude of the 1st point, of the 2nd point
// UPS                     1       NORTHPOLE or SOUTHPOLE
// UTM                     0 or 2  none (ZONE); or the longitude and latitude of a point, which give the zone and hemisphere
//
// Names are matched in any case, with blanks and underscores alike.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vel::prj {

enum class LineKind {
    Latitude,       // an angle of at most 90 degrees either way
    Longitude,      // an angle of at most 180 degrees either way
    Azimuth,        // an angle of at most 360 degrees either way
    Number,         // a plain number
    Radius,         // the radius of the sphere of reference; 0: the spheroid
    FalseEasting,   // metres
    FalseNorthing,  // metres
    Integer,        // a whole number
    Word,           // one of the words listed
    Selector,       // a number that picks the form
    Unused,         // read by the form's own rule, or not at all
};

struct LineSpec {
    LineKind kind;
    const char* what;          // for messages, help texts and prj.adf comments
    const char* param = "";    // the PROJ parameters the value sets, blank-separated
    bool optional = false;     // may be left out at the end; 0 then
    const char* words = "";    // Word: the accepted words, blank-separated
};

// What a form does beyond setting its parameters.
enum class FormRule {
    Plain,
    PolarFromTrueScale,  // the pole follows from the sign of lat_ts
    StereographicView,   // line 4 picks an equatorial or a polar view
    UpsPole,             // a fixed polar system
    RsoRegion,           // a fixed Malayan or Bornean system
};

struct ProjectionForm {
    std::vector<LineSpec> lines;
    std::optional<double> selector{};  // line 1 must be this number
    const char* proj = "";           // the PROJ method and its fixed parameters
    FormRule rule = FormRule::Plain;
    const char* refusal = nullptr;   // the form cannot be expressed: why
    std::size_t MinLines() const;
    std::size_t MaxLines() const { return lines.size(); }
};

enum class ProjectionKind { Projected, Geographic, Geocentric, Utm, StatePlane, FixedGrid, Refused };

struct ProjectionEntry {
    const char* name;
    ProjectionKind kind;
    std::vector<ProjectionForm> forms{};  // Projected: tried in order
    int fixedEpsg = 0;                  // FixedGrid: its EPSG projected system
    const char* refusal = nullptr;      // Refused: why
};

std::span<const ProjectionEntry> AllProjections();
// The entry of that name, or nullptr.
const ProjectionEntry* FindProjection(const std::string& name);
// The name with blanks and underscores alike, upper case: the key of the table.
std::string ProjectionKey(const std::string& name);

}  // namespace vel::prj
