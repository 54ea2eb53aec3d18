/*
 * Checks PrjAdfText, which writes a projection section as the text of a prj.adf, by reading the
 * text back. The section is translated directly and the system read from its text must be the same
 * one. One suite reads the text through both GDAL and the engine's own parser, the other through
 * the engine alone. The closing tests fix the exact text of two sections and expect an EngineError
 * for sections that cannot be written.
 */
#include <gtest/gtest.h>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "tests/platform/engine/prj/TranslatorTestSupport.h"

namespace vel::prj {
namespace {

using testing::SameSystem;
using testing::Section;
using testing::Translate;
using Lines = std::vector<std::string>;

// Our own reading of the text as a section of a projection file.
std::unique_ptr<OGRSpatialReference> EngineReading(const std::string& text) {
    // The text becomes the INPUT section of a complete file, as the parser demands, and the OUTPUT
    // section is a filler that is dropped. The text has to end with a line end, or its last line
    // would run into OUTPUT.
    const ProjectionFile file =
        ParseProjectionFile("INPUT\n" + text + "OUTPUT\nPROJECTION GEOGRAPHIC\nPARAMETERS\nEND\n", "prj.adf");
    return Translate(file.input);
}

// A section to write and read back, shared by both suites. The name becomes part of the test name,
// so it must be unique within its suite and hold no blanks or punctuation.
struct Written {
    const char* name;
    Lines subcommands;
    Lines parameters;
};
void PrintTo(const Written& c, std::ostream* os) { *os << c.name; }

// In order: two standard parallels, central meridian and latitude of origin in degrees, minutes
// and seconds, then false easting and northing in metres.
const Lines kAlbers = {"29 30 00", "45 30 00", "-96 00 00", "23 00 00", "0.0", "0.0"};

class ReadByGdal : public ::testing::TestWithParam<Written> {};

TEST_P(ReadByGdal, AsTheSectionsSystem) {
    const ProjectionSection section = Section(GetParam().subcommands, GetParam().parameters);
    const std::string text = PrjAdfText(section);
    const auto gdal = testing::GdalReadingOfPrjAdf(text);
    // Fatal on purpose: the next line dereferences the pointer, which is null when GDAL makes no
    // system of the text.
    ASSERT_NE(gdal, nullptr) << text;
    EXPECT_TRUE(SameSystem(*gdal, *Translate(section))) << text;
    EXPECT_TRUE(SameSystem(*EngineReading(text), *Translate(section))) << text;
}

// UtmByPoint has no ZONE line and gives longitude 147 and latitude -42 instead: (147 + 180) / 6 is
// 54.5, which falls in zone 55, south of the equator. PolarNorth and PolarSouth differ in the sign
// of their second line, 70 against -71. A section belongs here when GDAL reads its text back in
// full, since both readers are compared.
INSTANTIATE_TEST_SUITE_P(
    Sections, ReadByGdal,
    ::testing::Values(
        Written{"UtmNorth", {"PROJECTION UTM", "ZONE 13", "UNITS METERS", "DATUM NAD27"}, {}},
        Written{"UtmSouth", {"PROJECTION UTM", "ZONE -55", "UNITS METERS", "DATUM GDA94"}, {}},
        Written{"UtmByPoint", {"PROJECTION UTM", "DATUM WGS84"}, {"147 00 00", "-42 00 00"}},
        Written{"UtmShifted", {"PROJECTION UTM", "ZONE 10", "YSHIFT 5000", "XSHIFT -20", "DATUM NAD83"}, {}},
        Written{"UtmInFeet", {"PROJECTION UTM", "ZONE 17", "UNITS FEET", "DATUM NAD83"}, {}},
        Written{"Geographic", {"PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM WGS84"}, {}},
        Written{"GeographicNad83", {"PROJECTION GEOGRAPHIC", "DATUM NAD83"}, {}},
        Written{"GeographicWithoutDatum", {"PROJECTION GEOGRAPHIC"}, {}},
        Written{"GeographicOnASpheroidGdalDoesNotName", {"PROJECTION GEOGRAPHIC", "SPHEROID INT1967"}, {}},
        Written{"Albers", {"PROJECTION ALBERS", "UNITS METERS", "DATUM NAD83", "SPHEROID GRS80"}, kAlbers},
        Written{"AlbersShiftedInFeet", {"PROJECTION ALBERS", "UNITS FEET", "XSHIFT 100", "DATUM NAD27"}, kAlbers},
        Written{"AlbersInUnitsPerMeter", {"PROJECTION ALBERS", "UNITS 100", "DATUM WGS84"}, kAlbers},
        Written{"Lambert", {"PROJECTION LAMBERT", "DATUM NAD27"}, {"33 00 00", "45 00 00", "-96 00 00", "23 00 00", "0", "0"}},
        Written{"LambertAzimuthOnTheSpheroid", {"PROJECTION LAMBERT AZIMUTH", "DATUM WGS84"},
                {"0", "-100 00 00", "45 00 00", "1000", "-2000"}},
        Written{"LambertAzimuthOnASphere", {"PROJECTION LAMBERT AZIMUTH"}, {"6370997", "-100 00 00", "45 00 00", "0", "0"}},
        Written{"Transverse", {"PROJECTION TRANSVERSE", "SPHEROID CLARKE1866", "YSHIFT 7"},
                {"0.9996", "-75 00 00", "-0 30 00", "500000", "0"}},
        Written{"PolarNorth", {"PROJECTION POLAR", "DATUM WGS84"}, {"-45 00 00", "70 00 00", "0", "0"}},
        Written{"PolarSouth", {"PROJECTION POLAR", "DATUM WGS84"}, {"0 00 00", "-71 00 00", "0", "0"}},
        Written{"Mercator", {"PROJECTION MERCATOR", "DATUM WGS84"}, {"-180 00 00", "0 00 00", "0", "0"}},
        Written{"Polyconic", {"PROJECTION POLYCONIC", "SPHEROID CLARKE1866"}, {"-96 00 00", "30 00 00", "0", "0"}},
        Written{"StatePlaneNad83", {"PROJECTION STATEPLANE", "FIPSZONE 3301", "DATUM NAD83"}, {}},
        Written{"StatePlaneNad83Feet", {"PROJECTION STATEPLANE", "ZONE 4926", "DATUM NAD83", "UNITS FEET"}, {}},
        Written{"StatePlaneNad27", {"PROJECTION STATEPLANE", "ZONE 5401", "DATUM NAD27"}, {}},
        Written{"StatePlaneNad27InMetres", {"PROJECTION STATEPLANE", "FIPSZONE 4204", "DATUM NAD27", "UNITS METERS"}, {}},
        Written{"GreatBritainGrid", {"PROJECTION GREATBRITAIN_GRID"}, {}}),
    [](const ::testing::TestParamInfo<Written>& c) { return c.param.name; });

// A fixture of its own is needed because GoogleTest runs a fixture's tests for each of its
// instantiations: with ReadByGdal these sections would go through the GDAL comparison too.
class ReadByTheEngine : public ::testing::TestWithParam<Written> {};

TEST_P(ReadByTheEngine, AsTheSectionsSystem) {
    const ProjectionSection section = Section(GetParam().subcommands, GetParam().parameters);
    const std::string text = PrjAdfText(section);
    EXPECT_TRUE(SameSystem(*EngineReading(text), *Translate(section))) << text;
}

// Sections GDAL does not read back in full: the engine does.
INSTANTIATE_TEST_SUITE_P(
    Sections, ReadByTheEngine,
    ::testing::Values(
        Written{"Robinson", {"PROJECTION ROBINSON", "XSHIFT 10"}, {"20 00 00", "0", "0"}},
        Written{"Mollweide", {"PROJECTION MOLLWEIDE", "XSHIFT 10", "YSHIFT 20", "SPHEROID SPHERE"}, {"20 00 00"}},
        Written{"StereographicView", {"PROJECTION STEREOGRAPHIC"}, {"2", "-100 00 00", "90 00 00", "NORTHPOLE", "70 00 00"}},
        Written{"Equidistant", {"PROJECTION EQUIDISTANT"}, {"1", "40 00 00", "-100 00 00", "30 00 00"}},
        Written{"ObliqueMercator", {"PROJECTION OBLIQUE_MERCATOR", "DATUM WGS84"},
                {"0", "0.9996", "45 00 00", "-100 00 00", "40 00 00", "1000", "2000"}},
        Written{"SpaceObliqueMercator", {"PROJECTION SPACE OBLIQUE MERCATOR", "DATUM WGS84"}, {"5", "20"}},
        Written{"Ups", {"PROJECTION UPS"}, {"SOUTHPOLE"}},
        Written{"Rso", {"PROJECTION RSO", "DATUM KEA"}, {"MALAYA"}},
        Written{"StatePlaneHarn", {"PROJECTION STATEPLANE", "FIPSZONE 3301", "DATUM HPGN"}, {}},
        Written{"GeographicQuadrantAndShift", {"PROJECTION GEOGRAPHIC", "UNITS DS", "QUADRANT SW", "XSHIFT 10", "DATUM NAD27"}, {}},
        Written{"GeographicDatumFromTheShiftTable", {"PROJECTION GEOGRAPHIC", "DATUM EUR_A"}, {}},
        Written{"SemiAxes", {"PROJECTION GEOGRAPHIC", "PARAMETERS 6378000 6357000"}, {}},
        Written{"Geocentric", {"PROJECTION GEOCENTRIC", "DATUM WGS84"}, {}},
        Written{"Cylindrical", {"PROJECTION CYLINDRICAL"}, {"6371000", "20 00 00", "30 00 00"}}),
    [](const ::testing::TestParamInfo<Written>& c) { return c.param.name; });

TEST(PrjAdfText, IsWrittenAsTheSamplesAre) {
    // The lines come out in a fixed order, here with the datum before the units although the
    // section has them the other way round. The spheroid is added from the datum, 29 30 00 is
    // written as 29 30 0, and 0.0 keeps its decimals.
    EXPECT_EQ(PrjAdfText(Section({"PROJECTION ALBERS", "UNITS METERS", "DATUM NAD83"}, kAlbers)),
              "Projection    ALBERS\n"
              "Datum         NAD83\n"
              "Spheroid      GRS80\n"
              "Units         METERS\n"
              "Zunits        NO\n"
              "Parameters    \n"
              "29 30 0 /* 1st standard parallel\n"
              "45 30 0 /* 2nd standard parallel\n"
              "-96 0 0 /* central meridian\n"
              "23 0 0 /* latitude of origin\n"
              "0.0 /* false easting (meters)\n"
              "0.0 /* false northing (meters)\n");
    // Lower-case input is written in capitals. The southern zone -55 becomes zone 55 with a Yshift
    // of 10000000.0, the false northing of the southern hemisphere, so the sign is not lost.
    EXPECT_EQ(PrjAdfText(Section({"projection utm", "zone -55", "units meters", "datum gda94"})),
              "Projection    UTM\n"
              "Zone          55\n"
              "Yshift        10000000.0\n"
              "Datum         GDA94\n"
              "Spheroid      GRS80\n"
              "Units         METERS\n"
              "Zunits        NO\n"
              "Parameters    \n");
}

// One section fails by its projection and the other by its datum. Both must throw, so that no
// partial text is returned for a system that has no translation.
TEST(PrjAdfText, IsNotWrittenForASectionTheEngineCannotExpress) {
    EXPECT_THROW(PrjAdfText(Section({"PROJECTION ALASKA_E"})), EngineError);
    EXPECT_THROW(PrjAdfText(Section({"PROJECTION GEOGRAPHIC", "DATUM USER_DEFINED"})), EngineError);
}

}  // namespace
}  // namespace vel::prj
