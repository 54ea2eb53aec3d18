/*
 * Checks the translation of a projection section into an OGRSpatialReference, mostly by the
 * coordinates the system yields. A section is built, translated and used to project a point whose
 * position is known from a published example, from a definition given in PROJ's own terms, or from
 * the same section with other units or shifts. Other tests read spheroid axes and datum shifts
 * from the system, run the whole list of datum codes through the translator, and match the
 * messages of refused sections. TranslationError gives that message, and an empty text when the
 * section is accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/engine/prj/DatumCodes.h"
#include "platform/engine/prj/Spheroids.h"
#include "tests/platform/engine/prj/TranslatorTestSupport.h"

namespace vel::prj {
namespace {

using testing::Project;
using testing::Section;
using testing::Transform;
using testing::Translate;
using testing::TranslationError;
using Lines = std::vector<std::string>;

// The US survey foot in metres, about 0.3048006. FEET in a section means this foot: the
// international one, 0.3048, is shorter by two millionths, which is 1.2 m at 600 km and far beyond
// the tolerances used here.
constexpr double kUsFoot = 1200.0 / 3937.0;

// Published coordinates: the ellipsoidal examples of Snyder's "Map
// Projections: A Working Manual" (USGS Professional Paper 1395) and of EPSG's
// Guidance Note 7-2.
struct PublishedPoint {
    const char* name;
    Lines subcommands;
    Lines parameters;
    // Degrees, negative to the west and south, on the datum or spheroid of the section itself, so
    // no datum shift enters the comparison.
    double longitude, latitude;
    // In the units of the section: metres in most cases, feet in the two NAD27 state plane cases.
    double x, y;
    // In the same units as x and y, and matched to the digits of the source: 0.1 where it prints
    // one decimal, 0.01 where it prints two.
    double tolerance;
};
void PrintTo(const PublishedPoint& c, std::ostream* os) { *os << c.name; }

class PublishedPoints : public ::testing::TestWithParam<PublishedPoint> {};

TEST_P(PublishedPoints, AreWhereTheSourceSays) {
    const PublishedPoint& p = GetParam();
    // Translated from the lines of the case, so the parsing of angles, comments after values and
    // units is covered along with the projection formulas.
    const auto crs = Translate(Section(p.subcommands, p.parameters));
    const auto xy = Project(*crs, p.longitude, p.latitude);
    EXPECT_NEAR(xy[0], p.x, p.tolerance);
    EXPECT_NEAR(xy[1], p.y, p.tolerance);
}

// The UTM cases reuse one Snyder point. Its transverse Mercator easting 127106.5 plus the UTM
// false easting of 500000 gives 627106.5. Longitude -73.5 lies in zone 18, as (-73.5 + 180) / 6 is
// 17.75. South of the equator the northing is 10000000 - 4484124.4 = 5515875.6, asked for in four
// ways: a negative zone, a southern quadrant, a point with negative latitude, and a YSHIFT.
// StatePlaneNad27TexasSouthCentralByZone has no UNITS line and must still give feet, the same
// numbers as by FIPS code.
INSTANTIATE_TEST_SUITE_P(
    Projections, PublishedPoints,
    ::testing::Values(
        PublishedPoint{"AlbersSnyder",
                       {"PROJECTION ALBERS", "UNITS METERS", "SPHEROID CLARKE1866"},
                       {"29 30 00 /* 1st standard parallel", "45 30 00", "-96 00 00", "23 00 00", "0.0", "0.0"},
                       -75, 35, 1885472.7, 1535925.0, 0.1},
        PublishedPoint{"LambertConformalConicSnyder",
                       {"PROJECTION LAMBERT", "UNITS METERS", "DATUM NAD27"},
                       {"33 00 00", "45 00 00", "-96 00 00", "23 00 00", "0.0", "0.0"},
                       -75, 35, 1894410.9, 1564649.5, 0.1},
        PublishedPoint{"TransverseMercatorSnyder",
                       {"PROJECTION TRANSVERSE", "UNITS METERS", "SPHEROID CLARKE1866"},
                       {"0.9996 /* scale factor", "-75 00 00", "0 00 00", "0.0", "0.0"},
                       -73.5, 40.5, 127106.5, 4484124.4, 0.1},
        PublishedPoint{"UtmZoneOfTheSnyderPoint",
                       {"PROJECTION UTM", "ZONE 18", "UNITS METERS", "DATUM NAD27"}, {},
                       -73.5, 40.5, 627106.5, 4484124.4, 0.1},
        PublishedPoint{"UtmZoneFromTheTwoLinePoint",
                       {"PROJECTION UTM", "UNITS METERS", "DATUM NAD27"}, {"-73 30 00 /* longitude", "40 30 00"},
                       -73.5, 40.5, 627106.5, 4484124.4, 0.1},
        // The mirror image of the Snyder point south of the equator.
        PublishedPoint{"UtmSouthByNegativeZone",
                       {"PROJECTION UTM", "ZONE -18", "UNITS METERS", "SPHEROID CLARKE1866"}, {},
                       -73.5, -40.5, 627106.5, 10000000 - 4484124.4, 0.1},
        PublishedPoint{"UtmSouthByQuadrant",
                       {"PROJECTION UTM", "ZONE 18", "QUADRANT SW", "UNITS METERS", "SPHEROID CLARKE1866"}, {},
                       -73.5, -40.5, 627106.5, 10000000 - 4484124.4, 0.1},
        PublishedPoint{"UtmSouthFromTheTwoLinePoint",
                       {"PROJECTION UTM", "UNITS METERS", "SPHEROID CLARKE1866"}, {"-73 00 00", "-40 30 00"},
                       -73.5, -40.5, 627106.5, 10000000 - 4484124.4, 0.1},
        PublishedPoint{"UtmSouthAsThePrjAdfSamplesWriteIt",
                       {"PROJECTION UTM", "ZONE 18", "YSHIFT 10000000.0", "UNITS METERS", "SPHEROID CLARKE1866"}, {},
                       -73.5, -40.5, 627106.5, 10000000 - 4484124.4, 0.1},
        PublishedPoint{"PolarStereographicSnyderSouth",
                       {"PROJECTION POLAR", "UNITS METERS", "SPHEROID INT1909"},
                       {"-100 00 00", "-71 00 00", "0.0", "0.0"},
                       150, -75, -1540033.6, -560526.4, 0.1},
        PublishedPoint{"MercatorSnyder",
                       {"PROJECTION MERCATOR", "UNITS METERS", "SPHEROID CLARKE1866"},
                       {"-180 00 00", "0 00 00", "0.0", "0.0"},
                       -75, 35, 11688673.7, 4139145.6, 0.1},
        PublishedPoint{"PolyconicSnyder",
                       {"PROJECTION POLYCONIC", "UNITS METERS", "SPHEROID CLARKE1866"},
                       {"-96 00 00", "30 00 00", "0.0", "0.0"},
                       -75, 40, 1776774.5, 1319657.8, 0.1},
        PublishedPoint{"StatePlaneNad27TexasSouthCentralByFips",
                       {"PROJECTION STATEPLANE", "FIPSZONE 4204", "DATUM NAD27", "UNITS FEET"}, {},
                       -96, 28.5, 2963503.91, 254759.80, 0.01},
        PublishedPoint{"StatePlaneNad27TexasSouthCentralByZone",
                       {"PROJECTION STATEPLANE", "ZONE 5401", "DATUM NAD27"}, {},
                       -96, 28.5, 2963503.91, 254759.80, 0.01},
        PublishedPoint{"UpsNorthEpsg", {"PROJECTION UPS", "UNITS METERS", "DATUM WGS84"}, {"northpole"},
                       44, 73, 3320416.75, 632668.43, 0.01},
        PublishedPoint{"BritishNationalGridEpsg", {"PROJECTION GREATBRITAIN_GRID", "UNITS METERS"}, {},
                       0.5, 50.5, 577274.99, 69740.50, 0.01},
        PublishedPoint{"RsoBorneoEpsg", {"PROJECTION RSO", "UNITS METERS"}, {"BORNEO"},
                       115 + 48 / 60.0 + 19.8196 / 3600, 5 + 23 / 60.0 + 14.1129 / 3600, 679245.73, 596562.78, 0.01}),
    [](const ::testing::TestParamInfo<PublishedPoint>& c) { return c.param.name; });

// North Dakota North on NAD83 by the constants that define the zone: a
// Lambert conformal conic with standard parallels 47 26 and 48 44, origin
// 47 00 N 100 30 W, false easting 600 km.
TEST(SectionTranslator, Nad83StatePlaneZonesAreTheZoneDefinitionInTheSectionsUnits) {
    OGRSpatialReference definition;
    // The parallels in decimal degrees: 47 26 is 47 + 26/60 = 47.4333 and 48 44 is 48 + 44/60 =
    // 48.7333; the meridian 100 30 W is -100.5.
    definition.importFromProj4("+proj=lcc +lat_1=47.43333333333333 +lat_2=48.73333333333333 +lat_0=47 +lon_0=-100.5 "
                               "+x_0=600000 +y_0=0 +ellps=GRS80 +units=m");
    // Makes the comparison system take and give x before y, as the translated ones do.
    definition.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const auto expected = Project(definition, -99, 48);
    // The same zone under its FIPS code and under its number on a ZONE line; both must reach one
    // definition.
    for (const char* zone : {"FIPSZONE 3301", "ZONE 4926"}) {
        const auto metres = Project(*Translate(Section({"PROJECTION STATEPLANE", zone, "DATUM NAD83", "UNITS METERS"})), -99, 48);
        EXPECT_NEAR(metres[0], expected[0], 1e-3) << zone;
        EXPECT_NEAR(metres[1], expected[1], 1e-3) << zone;
        const auto feet = Project(*Translate(Section({"PROJECTION STATEPLANE", zone, "DATUM NAD83", "UNITS FEET"})), -99, 48);
        // Converted back to metres, so one expected value serves both units. The tolerance of 1 mm
        // also tells the two kinds of foot apart at this distance from the origin.
        EXPECT_NEAR(feet[0] * kUsFoot, expected[0], 1e-3) << zone;
        EXPECT_NEAR(feet[1] * kUsFoot, expected[1], 1e-3) << zone;
    }
}

// Meades Ranch, the origin of NAD27: 39 13 26.686 N, 98 32 30.506 W on
// NAD27; 39 13 26.71220 N, 98 32 31.74540 W on NAD83, which is WGS84 within
// a metre or two here. Without NAD27 grids PROJ shifts by a Helmert
// transformation, good to a few metres.
TEST(SectionTranslator, Nad27GeographicIsShiftedToWgs84) {
    // The minus sign stands outside the brackets because minutes and seconds add to the westward
    // angle; -98 + 32/60 would land more than a degree too far east.
    const double nad27Lon = -(98 + 32 / 60.0 + 30.506 / 3600), nad27Lat = 39 + 13 / 60.0 + 26.686 / 3600;
    const double nad83Lon = -(98 + 32 / 60.0 + 31.74540 / 3600), nad83Lat = 39 + 13 / 60.0 + 26.71220 / 3600;
    const auto wgs84 = Translate(Section({"PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM WGS84"}));
    // NAS_C and NAS are held to the same result as NAD27, so a code that translates without a
    // shift would show here.
    for (const char* datum : {"DATUM NAD27", "DATUM NAS_C", "DATUM NAS"}) {
        const auto nad27 = Translate(Section({"PROJECTION GEOGRAPHIC", "UNITS DD", datum}));
        const auto shifted = Transform(*nad27, *wgs84, nad27Lon, nad27Lat);
        // Turns degree differences into metres: about 111320 m for a degree of longitude at the
        // equator, shrinking with the cosine of the latitude, and about 110540 m for a degree of
        // latitude.
        const double east = (shifted[0] - nad83Lon) * 111320 * std::cos(nad83Lat * M_PI / 180);
        const double north = (shifted[1] - nad83Lat) * 110540;
        EXPECT_LT(std::hypot(east, north), 10) << datum << ": " << east << " m east, " << north << " m north";
        // The two published longitudes differ by 1.2394 seconds, which is about 30 m here, 0.77
        // being the cosine of the latitude. A move of less than 20 m means that no datum shift was
        // applied.
        EXPECT_GT(std::fabs(shifted[0] - nad27Lon) * 111320 * 0.77, 20) << datum << ": not shifted";
    }
}

TEST(SectionTranslator, UnitsScaleTheCoordinatesAndTheFalseOriginIsInMetres) {
    // The fifth line, a false easting of 1000, is what the last check of this test isolates.
    const Lines albers = {"29 30 00", "45 30 00", "-96 00 00", "23 00 00", "1000.0 /* false easting (meters)", "0.0"};
    const auto inUnits = [&](const char* units) {
        return Project(*Translate(Section({"PROJECTION ALBERS", units, "DATUM NAD83"}, albers)), -75, 35);
    };
    const auto metres = inUnits("UNITS METERS");
    const auto feet = inUnits("UNITS FEET");
    // A number after UNITS says how many units make a metre. 3.28083333333 is 3937/1200, the US
    // survey foot again, so dividing by it gives back metres.
    const auto perMetre = inUnits("UNITS 3.28083333333");
    const auto defaulted = Project(*Translate(Section({"PROJECTION ALBERS", "DATUM NAD83"}, albers)), -75, 35);
    EXPECT_NEAR(feet[0] * kUsFoot, metres[0], 1e-4);
    EXPECT_NEAR(feet[1] * kUsFoot, metres[1], 1e-4);
    EXPECT_NEAR(perMetre[0] / 3.28083333333, metres[0], 1e-4);
    EXPECT_EQ(defaulted, metres) << "a section without UNITS is in metres";
    const Lines noFalseEasting = {"29 30 00", "45 30 00", "-96 00 00", "23 00 00", "0", "0"};
    const auto origin = Project(*Translate(Section({"PROJECTION ALBERS", "UNITS FEET", "DATUM NAD83"}, noFalseEasting)), -75, 35);
    // With and without the false easting the FEET coordinates differ by 3280.83 feet, which is
    // 1000 m. Had the 1000 been taken as feet, the result would be 304.8.
    EXPECT_NEAR((feet[0] - origin[0]) * kUsFoot, 1000.0, 1e-4);
}

// XSHIFT and YSHIFT move the coordinates by their value in the section's
// units, whatever the units; the false origin lines stay in metres.
TEST(SectionTranslator, ShiftsAreInTheUnitsOfTheSection) {
    const Lines albers = {"29 30 00", "45 30 00", "-96 00 00", "23 00 00", "0", "0"};
    struct Case {
        Lines subcommands;
        Lines parameters;
    };
    // Covers metres, feet and a numeric unit, and both zoned projections, whose false origin comes
    // from the zone and not from parameter lines. The last case has no UNITS line, so its shift is
    // in the default unit of that zone.
    const Case cases[] = {
        {{"PROJECTION ALBERS", "UNITS METERS", "DATUM NAD83"}, albers},
        {{"PROJECTION ALBERS", "UNITS FEET", "DATUM NAD83"}, albers},
        {{"PROJECTION ALBERS", "UNITS 3.28083333333", "DATUM NAD83"}, albers},
        {{"PROJECTION UTM", "ZONE 18", "UNITS FEET", "DATUM NAD83"}, {}},
        {{"PROJECTION STATEPLANE", "FIPSZONE 3104", "UNITS FEET", "DATUM NAD83"}, {}},
        {{"PROJECTION STATEPLANE", "FIPSZONE 3104", "DATUM NAD27"}, {}},
    };
    for (const Case& c : cases) {
        Lines shifted = c.subcommands;
        // Added at the end of the section; the order of subcommands does not matter to the shift.
        shifted.insert(shifted.end(), {"XSHIFT 1000", "YSHIFT -250.5"});
        const auto before = Project(*Translate(Section(c.subcommands, c.parameters)), -75, 41);
        const auto after = Project(*Translate(Section(shifted, c.parameters)), -75, 41);
        // The difference must be 1000 as it stands, whatever the unit. In a FEET section a shift
        // taken as metres would move the point by 3280.83 instead.
        EXPECT_NEAR(after[0] - before[0], 1000, 1e-6) << c.subcommands[0] << " " << c.subcommands[1];
        EXPECT_NEAR(after[1] - before[1], -250.5, 1e-6) << c.subcommands[0] << " " << c.subcommands[1];
    }
}

TEST(SectionTranslator, GeographicUnitsQuadrantsAndShifts) {
    struct Case {
        Lines subcommands;
        double x, y;  // of 98 W 39 N
    };
    // DS counts seconds and DM minutes, hence the factors 3600 and 60. A quadrant names the
    // directions that count as positive: with NW the longitude -98 becomes 98, with SE the
    // latitude 39 becomes -39. Shifts are added after that and in the section's units: SW with
    // shifts 1 and 2 gives 98 + 1 = 99 and -39 + 2 = -37, and XSHIFT 3600 in seconds moves by one
    // degree, from -98 to -97.
    const Case cases[] = {
        {{"PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM WGS84"}, -98, 39},
        {{"PROJECTION GEOGRAPHIC", "UNITS DS", "DATUM WGS84"}, -98 * 3600.0, 39 * 3600.0},
        {{"PROJECTION GEOGRAPHIC", "UNITS DM", "DATUM WGS84"}, -98 * 60.0, 39 * 60.0},
        {{"PROJECTION GEOGRAPHIC", "UNITS RADIANS", "DATUM WGS84"}, -98 * M_PI / 180, 39 * M_PI / 180},
        {{"PROJECTION GEOGRAPHIC", "UNITS DD", "QUADRANT NW", "DATUM WGS84"}, 98, 39},
        {{"PROJECTION GEOGRAPHIC", "UNITS DD", "QUADRANT SE", "DATUM WGS84"}, -98, -39},
        {{"PROJECTION GEOGRAPHIC", "UNITS DD", "XSHIFT 100", "YSHIFT -1", "DATUM WGS84"}, 2, 38},
        {{"PROJECTION GEOGRAPHIC", "QUADRANT SW", "XSHIFT 1", "YSHIFT 2", "DATUM WGS84"}, 99, -37},
        {{"PROJECTION GEOGRAPHIC", "UNITS DS", "XSHIFT 3600", "DATUM NAD27"}, -97 * 3600.0, 39 * 3600.0},
        {{"PROJECTION GEOGRAPHIC", "UNITS DM", "XSHIFT 30", "YSHIFT -60", "DATUM WGS84"}, -98 * 60.0 + 30, 38 * 60.0},
        {{"PROJECTION GEOGRAPHIC", "UNITS RADIANS", "YSHIFT 1", "DATUM WGS84"}, -98 * M_PI / 180, 39 * M_PI / 180 + 1},
    };
    const auto wgs84 = Translate(Section({"PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM WGS84"}));
    for (const Case& c : cases) {
        const auto crs = Translate(Section(c.subcommands));
        const auto xy = Transform(*wgs84, *crs, -98, 39);
        // Looks at the last subcommand, so a NAD27 case must end with its DATUM line to get the
        // wider tolerance.
        const bool nad27 = c.subcommands.back() == "DATUM NAD27";
        // Relative to the size of y. For the NAD27 case it is 140400 * 1e-3, about 140 seconds,
        // which leaves room for a datum shift of a second or so; for 39 degrees on WGS84 it is
        // 3.9e-8.
        const double tolerance = std::fabs(c.y) * (nad27 ? 1e-3 : 1e-9);
        // The message reads the second and third subcommands, so a new case needs at least three.
        EXPECT_NEAR(xy[0], c.x, tolerance) << c.subcommands[1] << " " << c.subcommands[2];
        EXPECT_NEAR(xy[1], c.y, tolerance) << c.subcommands[1] << " " << c.subcommands[2];
    }
}

// The spheroid keywords of projection files, as help texts list them.
const char* const kSpheroidKeywords[] = {
    "AIRY", "AUSTRALIAN", "CLARKE1880", "CLARKE1866", "BESSEL", "EVEREST", "EVEREST1956", "EVEREST1969",
    "EVEREST_SS", "FISCHER1960", "FISCHER1968", "GRS80", "HAYFORD1909", "HELMERT1906", "HOUGH", "INT1909",
    "INT1924", "KRASOVSKY", "MERCURY1960", "MODAIRY", "MODEVEREST", "MODIFIEDFISCHER1960", "MERCURY1968", "INT1967",
    "SOUTHAMERICAN1969", "SEASIA", "SPHERE", "WALBECK", "WGS66", "WGS72", "WGS84", "GDA94"};

TEST(SectionTranslator, AcceptsEverySpheroidOfTheTable) {
    ASSERT_EQ(std::size(kSpheroidKeywords), 32u);
    // Ties the list above to the translator's own table: a spheroid added to one has to be added
    // to the other, and both counts raised.
    ASSERT_EQ(AllSpheroids().size(), 32u);
    for (const char* keyword : kSpheroidKeywords) {
        const auto crs = Translate(Section({"PROJECTION GEOGRAPHIC", "UNITS DD", std::string("SPHEROID ") + keyword}));
        OGRErr error = OGRERR_NONE;
        const double a = crs->GetSemiMajor(&error);
        // The bounds hold the extremes of the table used below, from the sphere with 6370997 to
        // INT1909 with 6378388, and would catch an axis in other units.
        EXPECT_GT(a, 6370000) << keyword;
        EXPECT_LT(a, 6378400) << keyword;
        // Exact equality is wanted: the axis must pass from the table into the system without
        // rounding.
        EXPECT_EQ(a, FindSpheroid(keyword)->semiMajor) << keyword;
    }
}

TEST(SectionTranslator, SpheroidsHaveTheirPublishedAxes) {
    struct Axes {
        const char* keyword;
        double a, b;
    };
    // Semi-major and semi-minor axes in metres, compared to the millimetre. At that precision
    // GRS80 and WGS84 have the same axes, so this table does not tell them apart.
    const Axes table[] = {{"CLARKE1866", 6378206.4, 6356583.8}, {"INT1909", 6378388.0, 6356911.946},
                          {"GRS80", 6378137.0, 6356752.314}, {"WGS84", 6378137.0, 6356752.314},
                          {"SPHERE", 6370997.0, 6370997.0},   {"KRASOVSKY", 6378245.0, 6356863.019},
                          {"AIRY", 6377563.396, 6356256.909}, {"BESSEL", 6377397.155, 6356078.963}};
    for (const Axes& axes : table) {
        const auto crs = Translate(Section({"PROJECTION GEOGRAPHIC", std::string("SPHEROID ") + axes.keyword}));
        OGRErr error = OGRERR_NONE;
        EXPECT_NEAR(crs->GetSemiMajor(&error), axes.a, 1e-3) << axes.keyword;
        EXPECT_NEAR(crs->GetSemiMinor(&error), axes.b, 1e-3) << axes.keyword;
    }
    // Built member by member because the semi-axes stand on the PARAMETERS line itself, with no
    // parameter lines after it.
    const auto custom = Translate({{"PROJECTION GEOGRAPHIC"}, "PARAMETERS 6378000 6357000", {}});
    OGRErr error = OGRERR_NONE;
    EXPECT_EQ(custom->GetSemiMajor(&error), 6378000);
    // The major axis is kept as given, but the minor one is worked out from the flattening, here
    // 21000 / 6378000, so it may differ in its last digits.
    EXPECT_NEAR(custom->GetSemiMinor(&error), 6357000, 1e-6);
    // A misspelt keyword must be refused by name and not replaced by a default spheroid.
    EXPECT_NE(TranslationError(Section({"PROJECTION GEOGRAPHIC", "SPHEROID WGS1984"})).find("SPHEROID WGS1984"),
              std::string::npos);
}

// Codes with neither an EPSG datum nor a row of gt_datum.csv (SGM's row in
// Debian's file is garbled).
const std::set<std::string> kRefusedDatums = {
    "USER_DEFINED", "ALASKAN_ISLANDS", "BOR", "DEI", "EUR_N", "EUR_O", "GSF", "INV_A",
    "INV_B", "NAR_F", "NOS", "SAM", "SHU", "NAD27 CNT", "NAD83 CNT", "SGM"};

TEST(SectionTranslator, ExpressesAllButSixteenOfThe229DatumCodes) {
    // Guards the count in the test's name; a code added to the list must be sorted into accepted
    // or refused below.
    ASSERT_EQ(ProjectionFileDatumCodes().size(), 229u);
    std::set<std::string> refused;
    for (const std::string& code : ProjectionFileDatumCodes()) {
        // A code may hold a blank, as NAD27 CNT does, so the rest of the line after DATUM has to
        // be taken as the code.
        const std::string error = TranslationError(Section({"PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM " + code}));
        if (!error.empty()) {
            refused.insert(code);
            EXPECT_NE(error.find("DATUM " + code), std::string::npos) << error;
        }
    }
    // Compared as whole sets, so the test fails both when an accepted code becomes refused and
    // when one of the sixteen starts to translate. In the second case the list above has to be
    // shortened.
    EXPECT_EQ(refused, kRefusedDatums);
    EXPECT_EQ(229 - refused.size(), 213u);
}

TEST(SectionTranslator, DatumsFromTheShiftTableCarryTheirShiftToWgs84) {
    const auto crs = Translate(Section({"PROJECTION GEOGRAPHIC", "DATUM ADI_M"}));
    double shift[7] = {};
    // Seven values: three translations in metres, three rotations and a scale. The first three are
    // checked, exactly, because they are copied from a table and not computed.
    ASSERT_EQ(crs->GetTOWGS84(shift, 7), OGRERR_NONE);
    EXPECT_EQ(shift[0], -166);
    EXPECT_EQ(shift[1], -15);
    EXPECT_EQ(shift[2], 204);
    OGRErr error = OGRERR_NONE;
    // The spheroid has to come along with the shift, since the translations are meant for
    // coordinates on this spheroid.
    EXPECT_EQ(crs->GetSemiMajor(&error), 6378249.145) << "Clarke 1880";
}

struct Refusal {
    const char* name;
    Lines subcommands;
    Lines parameters;
    // A part of the message that quotes the keyword and value at fault, so the wording around it
    // may change.
    const char* message;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameTheKeywordAndValue) {
    const std::string error = TranslationError(Section(GetParam().subcommands, GetParam().parameters));
    // An accepted section fails here too: its error is empty and cannot contain the expected text.
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << "error: " << error;
}

// Among the contradictions, ZONE -10 is in the south while NE is a northern quadrant, and FIPSZONE
// 3301 is zone 4926, not 4951. Parameter lines are numbered from 1 and named by their role.
// PolarWithoutPole gives the latitude 0, whose sign points to neither pole, unlike 70 or -71.
// Lambert with parallels at 30 and -30 passes the checks of single lines, but the cone becomes a
// cylinder there, so the refusal comes from PROJ itself.
INSTANTIATE_TEST_SUITE_P(
    Sections, Refusals,
    ::testing::Values(
        Refusal{"UnsupportedProjection", {"PROJECTION ALASKA_E"}, {}, "the projection ALASKA_E cannot be expressed"},
        Refusal{"LocalProjection", {"PROJECTION LOCAL"}, {"1", "2"}, "the projection LOCAL cannot be expressed"},
        Refusal{"UnknownProjection", {"PROJECTION ALBRES"}, {}, "the projection ALBRES is not known"},
        Refusal{"ObliqueCylindrical", {"PROJECTION CYLINDRICAL"}, {"0", "0", "0", "0", "0", "0"},
                "the projection CYLINDRICAL cannot be expressed"},
        Refusal{"UserDefinedDatum", {"PROJECTION GEOGRAPHIC", "DATUM USER_DEFINED"}, {}, "DATUM USER_DEFINED cannot be expressed"},
        Refusal{"UnknownDatum", {"PROJECTION GEOGRAPHIC", "DATUM MARS"}, {}, "DATUM MARS cannot be expressed"},
        Refusal{"DatumAndSpheroidDisagree", {"PROJECTION GEOGRAPHIC", "DATUM NAD27", "SPHEROID GRS80"}, {},
                "SPHEROID GRS80 is not the spheroid of DATUM NAD27"},
        Refusal{"PackedDms", {"PROJECTION GEOGRAPHIC", "UNITS DMS"}, {}, "UNITS DMS cannot be expressed"},
        Refusal{"UnknownUnit", {"PROJECTION UTM", "ZONE 10", "UNITS FURLONGS"}, {}, "UNITS FURLONGS is not a known unit"},
        Refusal{"AngleUnitsForAProjection", {"PROJECTION UTM", "ZONE 10", "UNITS DD"}, {}, "UNITS DD cannot apply to a UTM"},
        Refusal{"LengthUnitsForGeographic", {"PROJECTION GEOGRAPHIC", "UNITS FEET"}, {}, "UNITS FEET cannot apply to a GEOGRAPHIC"},
        Refusal{"UtmZoneTooLarge", {"PROJECTION UTM", "ZONE 61"}, {}, "ZONE 61 is not a UTM zone"},
        Refusal{"UtmZoneZero", {"PROJECTION UTM", "ZONE 0"}, {}, "ZONE 0 is not a UTM zone"},
        Refusal{"UtmZoneNotANumber", {"PROJECTION UTM", "ZONE TEN"}, {}, "ZONE TEN is not a UTM zone"},
        Refusal{"UtmWithoutZoneOrPoint", {"PROJECTION UTM"}, {}, "UTM needs a ZONE line"},
        Refusal{"UtmZoneAndPoint", {"PROJECTION UTM", "ZONE 10"}, {"-120 00 00", "40 00 00"}, "a ZONE line or a point, not both"},
        Refusal{"UtmQuadrantContradictsZone", {"PROJECTION UTM", "ZONE -10", "QUADRANT NE"}, {}, "QUADRANT NE contradicts ZONE -10"},
        Refusal{"StatePlaneZoneNotInTheTable", {"PROJECTION STATEPLANE", "FIPSZONE 9999", "DATUM NAD83"}, {},
                "FIPSZONE 9999 is not a NAD83 zone"},
        Refusal{"StatePlaneZonesDisagree", {"PROJECTION STATEPLANE", "FIPSZONE 3301", "ZONE 4951", "DATUM NAD83"}, {},
                "ZONE 4951 and FIPSZONE 3301 name different zones"},
        Refusal{"ZoneNumberGdalMakesNoZoneOf", {"PROJECTION STATEPLANE", "ZONE 3902", "DATUM NAD27"}, {},
                "ZONE 3902 is not a NAD27 zone in GDAL's state plane zone numbering (a FIPS code goes on a FIPSZONE line)"},
        Refusal{"FipsCodeOnAZoneLine", {"PROJECTION STATEPLANE", "ZONE 0101", "DATUM NAD83"}, {},
                "ZONE 0101 is not a NAD83 zone"},
        Refusal{"ZoneNumberOfAnotherDatum", {"PROJECTION STATEPLANE", "ZONE 5201", "DATUM NAD83"}, {},
                "ZONE 5201 is not a NAD83 zone"},
        Refusal{"StatePlaneWithoutDatum", {"PROJECTION STATEPLANE", "FIPSZONE 3301"}, {}, "STATEPLANE needs DATUM NAD27"},
        Refusal{"StatePlaneOtherDatum", {"PROJECTION STATEPLANE", "FIPSZONE 3301", "DATUM WGS84"}, {}, "not WGS84"},
        Refusal{"ZoneOnAnotherProjection", {"PROJECTION TRANSVERSE", "ZONE 10"}, {"1", "0", "0", "0", "0"},
                "ZONE 10 cannot apply to the projection TRANSVERSE"},
        Refusal{"UnknownQuadrant", {"PROJECTION GEOGRAPHIC", "QUADRANT N"}, {}, "QUADRANT N is not a quadrant"},
        Refusal{"QuadrantOfAProjection", {"PROJECTION ROBINSON", "QUADRANT SW"}, {"0", "0", "0"},
                "QUADRANT SW cannot apply to the projection ROBINSON"},
        Refusal{"Flip", {"PROJECTION GEOGRAPHIC", "FLIP"}, {}, "FLIP (SWITCH) cannot be expressed"},
        Refusal{"UnknownSubcommand", {"PROJECTION GEOGRAPHIC", "COLOUR RED"}, {}, "the subcommand COLOUR is not known"},
        Refusal{"TwoDifferentDatums", {"PROJECTION GEOGRAPHIC", "DATUM NAD27", "DATUM NAD83"}, {}, "DATUM is given twice"},
        Refusal{"WrongLineCount", {"PROJECTION ALBERS"}, {"29 30 00", "45 30 00", "-96 00 00"},
                "ALBERS takes 6 parameter lines, the section has 3"},
        Refusal{"NotAnAngle", {"PROJECTION ALBERS"}, {"29 xx 00", "45 30 00", "-96 00 00", "23 00 00", "0", "0"},
                "parameter line 1 (1st standard parallel): 29 xx 00 is not a latitude"},
        Refusal{"LongitudeOutOfRange", {"PROJECTION ALBERS"}, {"29 30 00", "45 30 00", "-196 00 00", "23 00 00", "0", "0"},
                "parameter line 3 (central meridian): -196 00 00 is not a longitude"},
        Refusal{"FalseEastingNotANumber", {"PROJECTION ALBERS"}, {"29 30 00", "45 30 00", "-96 00 00", "23 00 00", "x", "0"},
                "parameter line 5 (false easting (meters)): x is not a number"},
        Refusal{"UpsWithoutPole", {"PROJECTION UPS"}, {"NORTH"}, "parameter line 1 (pole): NORTH is not one of NORTHPOLE SOUTHPOLE"},
        Refusal{"PolarWithoutPole", {"PROJECTION POLAR"}, {"0 0 0", "0 0 0", "0", "0"}, "names no pole"},
        Refusal{"ProjRefusesTheParameters", {"PROJECTION LAMBERT"}, {"30 00 00", "-30 00 00", "0", "0", "0", "0"},
                "PROJ refuses the parameters of the projection LAMBERT"},
        Refusal{"SphereRadiusAndDatum", {"PROJECTION ORTHOGRAPHIC", "DATUM WGS84"}, {"6370997", "0", "0", "0", "0"},
                "DATUM WGS84 cannot apply to the sphere of radius 6370997"},
        Refusal{"SimpleConicFormOfFiveLines", {"PROJECTION SIMPLE_CONIC"}, {"2", "0", "40", "30 00 00"},
                "picks a form that takes another number of lines"}),
    [](const ::testing::TestParamInfo<Refusal>& c) { return c.param.name; });

TEST(SectionTranslator, UsesTheTraditionalGisAxisOrder) {
    const auto crs = Translate(Section({"PROJECTION GEOGRAPHIC", "DATUM WGS84"}));
    // The first data value is the second axis of the system and the reverse. WGS84 defines
    // latitude first, so the mapping 2, 1 lets callers pass longitude as x and latitude as y;
    // without it the two would be swapped.
    EXPECT_EQ(crs->GetDataAxisToSRSAxisMapping(), (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace vel::prj
