// State plane zones named by ZONE (the descriptions' own numbering, which GDAL
// converts through its table) and by FIPSZONE (the FIPS code), compared with
// GDAL's reading of the same lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/prj/SectionTranslator.h"
#include "tests/platform/engine/prj/TranslatorTestSupport.h"

namespace vel::prj {
namespace {

using testing::GdalReadingOfPrjAdf;
using testing::GdalReadingOfSection;
using testing::Project;
using testing::SameSystem;
using testing::Section;
using testing::Translate;
using testing::TranslationError;
using Lines = std::vector<std::string>;

struct ZoneCase {
    const char* name;
    Lines subcommands;
    double longitude, latitude;  // a point of the zone GDAL reads
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class StatePlaneZone : public ::testing::TestWithParam<ZoneCase> {};

// The same zone, false origin and units as GDAL's reading, and a prj.adf
// that GDAL reads back as that zone.
TEST_P(StatePlaneZone, IsTheZoneGdalReads) {
    const ProjectionSection section = Section(GetParam().subcommands);
    const auto gdal = GdalReadingOfSection(section);
    ASSERT_TRUE(gdal && gdal->IsProjected());
    gdal->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const auto engine = Translate(section);
    EXPECT_TRUE(SameSystem(*gdal, *engine)) << gdal->GetName();
    const auto expected = Project(*gdal, GetParam().longitude, GetParam().latitude);
    const auto got = Project(*engine, GetParam().longitude, GetParam().latitude);
    EXPECT_NEAR(got[0], expected[0], 1e-3);
    EXPECT_NEAR(got[1], expected[1], 1e-3);
    const std::string text = PrjAdfText(section);
    const auto readBack = GdalReadingOfPrjAdf(text);
    ASSERT_NE(readBack, nullptr) << text;
    EXPECT_TRUE(SameSystem(*gdal, *readBack)) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, StatePlaneZone,
    ::testing::Values(
        // 3901 is also the FIPS code of South Carolina North.
        ZoneCase{"Zone3901OnNad27IsIowaSouth", {"PROJECTION STATEPLANE", "ZONE 3901", "DATUM NAD27", "UNITS FEET"}, -93.5, 41},
        ZoneCase{"Fipszone3901OnNad27IsSouthCarolinaNorth",
                 {"PROJECTION STATEPLANE", "FIPSZONE 3901", "DATUM NAD27", "UNITS FEET"}, -81, 34.5},
        ZoneCase{"Zone3651OnNad83IsGeorgiaEast", {"PROJECTION STATEPLANE", "ZONE 3651", "DATUM NAD83", "UNITS METERS"}, -82, 32},
        ZoneCase{"Zone6401OnNad83IsMichiganSouth", {"PROJECTION STATEPLANE", "ZONE 6401", "DATUM NAD83", "UNITS FEET"}, -84.5, 42.5},
        ZoneCase{"Zone4926OnNad83IsNorthDakotaNorth", {"PROJECTION STATEPLANE", "ZONE 4926", "DATUM NAD83", "UNITS FEET"}, -100, 48},
        ZoneCase{"ZoneAndFipszoneOfOneZone",
                 {"PROJECTION STATEPLANE", "ZONE 3901", "FIPSZONE 1402", "DATUM NAD27", "UNITS FEET"}, -93.5, 41},
        ZoneCase{"Nad27ZoneInMetres", {"PROJECTION STATEPLANE", "FIPSZONE 4204", "DATUM NAD27", "UNITS METERS"}, -99, 29},
        ZoneCase{"Nad27ZoneNumberInMetres", {"PROJECTION STATEPLANE", "ZONE 3901", "DATUM NAD27", "UNITS METERS"}, -93.5, 41}),
    [](const ::testing::TestParamInfo<ZoneCase>& c) { return c.param.name; });

// Every number on a ZONE or FIPSZONE line: the zone GDAL reads, or, where
// GDAL reads none (it then silently makes a geographic system), a refusal
// that names the line.
TEST(StatePlaneZones, EveryNumberIsReadAsGdalReadsItOrRefused) {
    struct Base {
        const char* datum;
        const char* units;
    };
    for (const Base base : {Base{"NAD27", "METERS"}, Base{"NAD83", "FEET"}}) {
        for (const std::string keyword : {"ZONE", "FIPSZONE"}) {
            int zones = 0;
            for (int number = 1; number <= 9999; ++number) {
                const std::string line = keyword + " " + std::to_string(number);
                const ProjectionSection section = Section(
                    {"PROJECTION STATEPLANE", line, std::string("DATUM ") + base.datum, std::string("UNITS ") + base.units});
                const auto gdal = GdalReadingOfSection(section);
                if (gdal && gdal->IsProjected()) {
                    ++zones;
                    const std::string error = TranslationError(section);
                    ASSERT_EQ(error, "") << line << " " << base.datum;
                    EXPECT_TRUE(SameSystem(*gdal, *Translate(section))) << line << " " << base.datum << ": " << gdal->GetName();
                } else {
                    EXPECT_NE(TranslationError(section).find(line + " is not a " + base.datum + " zone"), std::string::npos)
                        << line << " " << base.datum;
                }
            }
            EXPECT_GT(zones, 100) << keyword << " " << base.datum;
        }
    }
}

}  // namespace
}  // namespace vel::prj
