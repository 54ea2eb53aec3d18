/*
 * Checks the table of projections against a list of names and against example sections. The first
 * test looks up each name and pins down which ones are refused. The parameterised test translates
 * an example, projects a point, compares the result with the expected place where one is given,
 * and projects it back. AllExamples feeds that test and the last one, which holds the examples
 * against AllProjections, so a projection that enters the table as expressible but has no example
 * makes the last test fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/engine/prj/ProjectionTable.h"
#include "tests/platform/engine/prj/TranslatorTestSupport.h"

namespace vel::prj {
namespace {

using testing::Project;
using testing::Section;
using testing::Transform;
using testing::Translate;
using testing::TranslationError;
using Lines = std::vector<std::string>;

// Marks a coordinate with no expected value. NaN compares unequal to everything, itself included,
// so it has to be recognised with std::isnan and not with ==.
constexpr double kAny = std::numeric_limits<double>::quiet_NaN();

// The projection names of projection files, as help texts spell them.
const char* const kProjectionNames[] = {
    "Alaska_E", "Alaska_Grid", "Albers", "Azimuthal", "Bipolar_Oblique", "Bonne", "Cassini", "Chamberlin",
    "Craster_Parabolic", "Cylindrical", "Eckert IV", "Eckert VI", "Equidistant", "Equirectangular",
    "Flat_Polar_Quartic", "Gall_Stereographic", "Geocentric", "Geographic", "Gnomonic", "GreatBritain_Grid", "Grinten",
    "Hammer-Aitoff", "Lambert", "Lambert Azimuth", "Local", "Mercator", "Miller", "Mollweide", "NewZealand_Grid",
    "Oblique_Mercator", "Orthographic", "Perspective", "Polar", "Polyconic", "Robinson", "RSO", "Simple_Conic",
    "Sinusoidal", "Space Oblique Mercator", "Stateplane", "Stereographic", "Times", "Transverse",
    "Two_Point_Equidistant", "UPS", "UTM"};

TEST(ProjectionTable, KnowsEveryProjectionNameAndRefusesOnlyTwo) {
    // Filled in the order of kProjectionNames, on which the comparison below depends.
    std::vector<std::string> refused;
    for (const char* name : kProjectionNames) {
        const ProjectionEntry* entry = FindProjection(name);
        // Stops at the first unknown name, since the entry is dereferenced next.
        ASSERT_NE(entry, nullptr) << name;
        // Stores the table's spelling and not the one looked up, hence ALASKA_E below for
        // Alaska_E.
        if (entry->kind == ProjectionKind::Refused) refused.push_back(entry->name);
    }
    EXPECT_EQ(refused, (std::vector<std::string>{"ALASKA_E", "LOCAL"}));
    // Equal pointers show that both spellings reach one and the same entry: case is ignored, and
    // an underscore matches a run of blanks.
    EXPECT_EQ(FindProjection("lambert_azimuth"), FindProjection("Lambert  Azimuth"));
}

// A section of every form of every projection the engine expresses: the
// centre point it names must land on its false origin (FE 1000, FN 2000),
// and every point must come back where it started.
struct Example {
    const char* name;
    Lines subcommands;
    Lines parameters;
    // In degrees, with longitude first, unlike the latitude-first order of many geographic
    // definitions.
    double longitude, latitude;  // a point to project
    // Give both or neither: the test looks only at x to decide whether to compare the two.
    double x = kAny, y = kAny;   // where it lands, when the parameters say so
    bool invertible = true;      // PROJ has an inverse
};
void PrintTo(const Example& c, std::ostream* os) { *os << c.name; }

class Examples : public ::testing::TestWithParam<Example> {};

TEST_P(Examples, PutTheCentreOnTheFalseOriginAndInvert) {
    const Example& e = GetParam();
    const auto crs = Translate(Section(e.subcommands, e.parameters));
    const auto xy = Project(*crs, e.longitude, e.latitude);
    // For Chamberlin this is the whole check, as that example has neither an expected place nor an
    // inverse.
    ASSERT_TRUE(std::isfinite(xy[0]) && std::isfinite(xy[1]));
    if (!std::isnan(e.x)) {
        // The tolerance is in the units of the translated system: a millimeter where they are
        // meters, a thousandth of a degree for GEOGRAPHIC.
        EXPECT_NEAR(xy[0], e.x, 1e-3);
        EXPECT_NEAR(xy[1], e.y, 1e-3);
    }
    if (!e.invertible) return;
    // The way back ends in the geographic system that crs itself is built on, so no change of
    // datum enters the result. CloneGeogCS hands over a new object, which the unique_ptr releases.
    std::unique_ptr<OGRSpatialReference> geographic(crs->CloneGeogCS());
    // Keeps longitude as the first coordinate. GDAL 3 otherwise follows the axis order of the
    // definition, which may put latitude first and swap the two values compared below.
    geographic->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const auto back = Transform(*crs, *geographic, xy[0], xy[1]);
    // A millionth of a degree is at most about 0.11 meters on the ground, so the return is held
    // less tightly than the landing place in meters.
    EXPECT_NEAR(back[0], e.longitude, 1e-6);
    EXPECT_NEAR(back[1], e.latitude, 1e-6);
}

// Builds the subcommands with the PROJECTION line in front, where a section must have it and where
// the last test looks for it. With("UTM", {"ZONE 33"}) gives "PROJECTION UTM" and "ZONE 33".
Lines With(const char* projection, std::initializer_list<const char*> more = {}) {
    Lines lines = {std::string("PROJECTION ") + projection};
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// The list is built on the first call and kept, so the instantiation and the last test work on the
// same examples.
const std::vector<Example>& AllExamples() {
    // The expected places can be worked out by hand. UTM zone 33 has its central meridian at 33 *
    // 6 - 183 = 15 degrees, where the easting is 500000, and XSHIFT 1000 makes it 501000.
    // AlbersShifted adds -1000 and 5 to its false origin of 1000, 2000 and lands on 0, 2005.
    // EquidistantTwoParallels gives no false northing, which then counts as 0. For Mercator the 30
    // degrees are the latitude of true scale, so its centre lies on the equator. The 6378137 of
    // Geocentric is the semi-major axis of WGS84.
    static const std::vector<Example> examples = {
        Example{"AlaskaGrid", With("ALASKA_GRID"), {}, -150, 62},
        Example{"Albers", With("ALBERS"), {"29 30 00", "45 30 00", "-96 00 00", "23 00 00", "1000", "2000"}, -96, 23, 1000, 2000},
        Example{"Azimuthal", With("AZIMUTHAL"), {"0", "-100 00 00", "40 00 00", "1000", "2000"}, -100, 40, 1000, 2000},
        Example{"BipolarOblique", With("BIPOLAR_OBLIQUE"), {}, -90, 20},
        Example{"Bonne", With("BONNE"), {"-100 00 00", "40 00 00", "1000", "2000"}, -100, 40, 1000, 2000},
        Example{"Cassini", With("CASSINI"), {"-100 00 00", "40 00 00", "1000", "2000"}, -100, 40, 1000, 2000},
        Example{"Chamberlin", With("CHAMBERLIN"), {"-100 0 0", "40 0 0", "-90 0 0", "30 0 0", "-80 0 0", "45 0 0"}, -90, 38,
                kAny, kAny, false},
        Example{"CrasterParabolic", With("CRASTER_PARABOLIC"), {"20 00 00"}, 20, 0, 0, 0},
        Example{"CylindricalOfThreeLines", With("CYLINDRICAL"), {"0", "20 00 00", "30 00 00"}, 20, 0, 0, 0},
        Example{"CylindricalOfFiveLines", With("CYLINDRICAL"), {"0", "20 00 00", "30 00 00", "1000", "2000"}, 20, 0, 1000, 2000},
        Example{"EckertIV", With("ECKERT IV"), {"20 00 00"}, 20, 0, 0, 0},
        Example{"EckertVI", With("Eckert VI"), {"20 00 00"}, 20, 0, 0, 0},
        Example{"EquidistantOneParallel", With("EQUIDISTANT"), {"1", "40 00 00", "-100 00 00", "30 00 00", "1000", "2000"},
                -100, 30, 1000, 2000},
        Example{"EquidistantTwoParallels", With("EQUIDISTANT"), {"30 00 00", "50 00 00", "-100 00 00", "40 00 00", "1000"},
                -100, 40, 1000, 0},
        Example{"Equirectangular", With("EQUIRECTANGULAR"), {"0", "20 00 00", "30 00 00", "1000", "2000"}, 20, 0, 1000, 2000},
        Example{"FlatPolarQuartic", With("FLAT_POLAR_QUARTIC"), {"20 00 00"}, 20, 0, 0, 0},
        Example{"GallStereographic", With("GALL_STEREOGRAPHIC"), {"20 00 00"}, 20, 0, 0, 0},
        Example{"Geocentric", With("GEOCENTRIC", {"DATUM WGS84"}), {}, 0, 0, 6378137, 0},
        Example{"Geographic", With("GEOGRAPHIC"), {}, -100, 40, -100, 40},
        Example{"Gnomonic", With("GNOMONIC"), {"6370997", "-100 00 00", "40 00 00", "1000", "2000"}, -100, 40, 1000, 2000},
        Example{"GreatBritainGrid", With("GREATBRITAIN_GRID"), {}, -2, 49, 400000, -100000},
        Example{"Grinten", With("GRINTEN"), {"0", "20 00 00", "1000", "2000"}, 20, 0, 1000, 2000},
        Example{"HammerAitoff", With("HAMMER-AITOFF"), {"20 00 00"}, 20, 0, 0, 0},
        Example{"Lambert", With("LAMBERT"), {"33 00 00", "45 00 00", "-96 00 00", "23 00 00", "1000", "2000"}, -96, 23, 1000, 2000},
        Example{"LambertAzimuth", With("LAMBERT AZIMUTH"), {"0", "-100 00 00", "45 00 00", "1000", "2000"}, -100, 45, 1000, 2000},
        Example{"LambertAzimuthal", With("LAMBERT_AZIMUTHAL"), {"-100 00 00", "45 00 00", "1000", "2000"}, -100, 45, 1000, 2000},
        Example{"Mercator", With("MERCATOR"), {"20 00 00", "30 00 00", "1000", "2000"}, 20, 0, 1000, 2000},
        Example{"Miller", With("MILLER"), {"0", "20 00 00", "1000", "2000"}, 20, 0, 1000, 2000},
        Example{"Mollweide", With("MOLLWEIDE"), {"20 00 00"}, 20, 0, 0, 0},
        Example{"NewZealandGrid", With("NEWZEALAND_GRID"), {}, 173, -41, 2510000, 6023150},
        Example{"ObliqueMercatorAzimuth", With("OBLIQUE_MERCATOR"),
                {"0", "0.9996", "45 00 00", "-100 00 00", "40 00 00", "1000", "2000"}, -100, 40, 1000, 2000},
        Example{"ObliqueMercatorTwoPoints", With("OBLIQUE_MERCATOR"),
                {"0", "1.0", "-100 00 00", "40 00 00", "-90 00 00", "45 00 00", "42 00 00", "1000", "2000"}, -95, 42},
        Example{"Orthographic", With("ORTHOGRAPHIC"), {"0", "-100 00 00", "40 00 00", "1000", "2000"}, -100, 40, 1000, 2000},
        Example{"Perspective", With("PERSPECTIVE"), {"0", "35000000", "-100 00 00", "40 00 00", "1000", "2000"}, -100, 40, 1000, 2000},
        Example{"PolarNorth", With("POLAR"), {"-100 00 00", "70 00 00", "1000", "2000"}, -100, 90, 1000, 2000},
        Example{"Polyconic", With("POLYCONIC"), {"-96 00 00", "30 00 00", "1000", "2000"}, -96, 30, 1000, 2000},
        Example{"Robinson", With("ROBINSON"), {"20 00 00", "1000", "2000"}, 20, 0, 1000, 2000},
        Example{"RsoMalaya", With("RSO"), {"malaya"}, 102, 4},
        Example{"SimpleConicOneParallel", With("SIMPLE_CONIC"), {"1", "-100 00 00", "40 00 00", "45 00 00"}, -100, 40, 0, 0},
        Example{"SimpleConicTwoParallels", With("SIMPLE_CONIC"), {"2", "-100 00 00", "40 00 00", "30 00 00", "50 00 00"},
                -100, 40, 0, 0},
        Example{"Sinusoidal", With("SINUSOIDAL"), {"0", "20 00 00", "1000", "2000"}, 20, 0, 1000, 2000},
        Example{"SpaceObliqueMercator", With("SPACE OBLIQUE MERCATOR", {"DATUM WGS84"}), {"5", "20"}, -80, 40},
        Example{"StatePlane", With("STATEPLANE", {"FIPSZONE 3301", "DATUM NAD83"}), {}, -100.5, 47, 600000, 0},
        Example{"StatePlaneHarn", With("STATEPLANE", {"FIPSZONE 3301", "DATUM HPGN"}), {}, -100.5, 47, 600000, 0},
        Example{"StatePlaneOldHawaiian", With("STATEPLANE", {"FIPSZONE 5101", "DATUM OLD_HAWAIIAN"}), {}, -155.5, 19.5},
        Example{"StereographicPolarView", With("STEREOGRAPHIC"), {"2", "-100 00 00", "90 00 00", "NORTHPOLE", "70 00 00"},
                -100, 90, 0, 0},
        Example{"StereographicEquatorialView", With("STEREOGRAPHIC"),
                {"2", "20 00 00", "10 00 00", "EQUATORIAL", "0.9999", "not used"}, 20, 10, 0, 0},
        Example{"StereographicSphere", With("STEREOGRAPHIC"), {"1", "6370997", "-100 00 00", "40 00 00", "1000", "2000"},
                -100, 40, 1000, 2000},
        Example{"Times", With("TIMES"), {"0", "20 00 00", "1000", "2000"}, 20, 0, 1000, 2000},
        Example{"Transverse", With("TRANSVERSE"), {"0.9996", "-75 00 00", "10 00 00", "1000", "2000"}, -75, 10, 1000, 2000},
        Example{"TwoPointEquidistant", With("TWO_POINT_EQUIDISTANT"), {"-100 00 00", "40 00 00", "-80 00 00", "45 00 00"}, -90, 43},
        Example{"UpsSouth", With("UPS", {"DATUM WGS84"}), {"SOUTHPOLE"}, 0, -90, 2000000, 2000000},
        Example{"Utm", With("UTM", {"ZONE 33"}), {}, 15, 0, 500000, 0},
        Example{"UtmShifted", With("UTM", {"ZONE 33", "XSHIFT 1000", "YSHIFT 2000"}), {}, 15, 0, 501000, 2000},
        Example{"AlbersShifted", With("ALBERS", {"XSHIFT -1000", "YSHIFT 5"}),
                {"29 30 00", "45 30 00", "-96 00 00", "23 00 00", "1000", "2000"}, -96, 23, 0, 2005}};
    return examples;
}

// An example's name becomes the end of the test's name, so two examples must not share one, and it
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryForm, Examples, ::testing::ValuesIn(AllExamples()),
    [](const ::testing::TestParamInfo<Example>& c) { return c.param.name; });

TEST(ProjectionTable, EveryProjectionTheEngineExpressesHasAnExample) {
    std::set<std::string> examined;
    // "PROJECTION " is 11 characters long, so substr(11) leaves the bare name. ProjectionKey
    // brings it into the table's form, without which an example written as "Eckert VI" would not
    // match its entry.
    for (const Example& example : AllExamples()) examined.insert(ProjectionKey(example.subcommands[0].substr(11)));
    for (const ProjectionEntry& entry : AllProjections()) {
        if (entry.kind == ProjectionKind::Refused) {
            // A refused entry can have no working example. Its bare PROJECTION line must fail to
            // translate instead, with a message that says so.
            EXPECT_NE(TranslationError(Section({std::string("PROJECTION ") + entry.name})).find("cannot be expressed"),
                      std::string::npos);
        } else {
            // A set holds a name once however many examples use it, so the count is 1 for UTM with
            // its two examples and 0 for a projection with none.
            EXPECT_EQ(examined.count(entry.name), 1u) << entry.name;
        }
    }
}

}  // namespace
}  // namespace vel::prj
