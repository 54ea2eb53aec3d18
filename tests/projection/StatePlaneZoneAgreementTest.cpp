// The tool's check of ZONE and FIPSZONE lines beside the engine's reading of
// the same state plane section: a file the engine projects must pass the
// check, so that the user is never refused a zone that works.

#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <string>
#include <vector>

#include "common/NumberService.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "projection/KeywordTables.h"
#include "projection/ProjectionFileReader.h"
#include "projection/ValidationPass.h"
#include "projection/ValidationState.h"
#include "tests/support/ProjectionTestText.h"
#include "tests/support/RecordingMessageBoxService.h"

namespace quarnet {
namespace {

using Lines = std::vector<std::string>;

// Both sides build their section from these same four lines, so a difference in verdict cannot
// come from a difference in text. The PARAMETERS line is left out because each side supplies it in
// its own form.
Lines StatePlaneLines(const std::string& zoneLine, const std::string& datum, const std::string& units) {
    return {"PROJECTION STATEPLANE", zoneLine, "UNITS " + units, "DATUM " + datum};
}

class ZoneChecks {
public:
    // The file from geographic coordinates on the same datum into the zone.
    bool ToolAccepts(const std::string& zoneLine, const std::string& datum, const std::string& units) {
        // The datum stands in both sections because a file that names it only for the output is
        // refused, which would hide the verdict on the zone.
        Lines file = {"INPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM " + datum, "PARAMETERS", "OUTPUT"};
        for (const std::string& line : StatePlaneLines(zoneLine, datum, units)) file.push_back(line);
        file.insert(file.end(), {"PARAMETERS", "END"});
        // A fresh state for each call keeps the result of one zone from reaching the next, which
        // matters when one object checks thousands of lines. Only the returned verdict is used;
        // the recorded boxes just pile up.
        ValidationState state;
        ValidationPass pass(tables_, state, boxes_, numbers_, ValidationPass::Mode::File);
        return pass.Run(ParseProjectionItems(testing::JoinLines(file)));
    }

    // Turns the engine's refusal into false. An exception of another type is not caught and fails
    // the test, so it cannot pass for a refusal.
    static bool EngineAccepts(const std::string& zoneLine, const std::string& datum, const std::string& units) {
        try {
            vel::prj::TranslateSection({StatePlaneLines(zoneLine, datum, units), "PARAMETERS", {}});
            return true;
        } catch (const vel::EngineError&) {
            return false;
        }
    }

private:
    static inline const KeywordTables tables_ = KeywordTables::LoadFromResources();
    testing::RecordingMessageBoxService boxes_;
    NumberService numbers_{NumberLocale::WithSeparator('.')};
};

// The two verdicts are kept apart because the tool may accept more than the engine: ZONE 3902 lies
// in the tool's range but names no zone. A row with tool false and engine true would contradict
// the rule this test guards.
struct Verdicts {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    const char* zoneLine;
    const char* datum;
    const char* units;
    bool tool;
    bool engine;
};
// GoogleTest finds this by argument-dependent lookup; without it, a failure would print the struct
// as raw bytes.
void PrintTo(const Verdicts& c, std::ostream* os) { *os << c.name; }

class StatePlaneZoneAgreement : public ::testing::TestWithParam<Verdicts> {};

TEST_P(StatePlaneZoneAgreement, ToolAndEngine) {
    const Verdicts& c = GetParam();
    ZoneChecks checks;
    EXPECT_EQ(checks.ToolAccepts(c.zoneLine, c.datum, c.units), c.tool);
    EXPECT_EQ(ZoneChecks::EngineAccepts(c.zoneLine, c.datum, c.units), c.engine);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sections, StatePlaneZoneAgreement, ::testing::Values(
    Verdicts{"ZoneIowaSouth", "ZONE 3901", "NAD27", "FEET", true, true},
    Verdicts{"ZoneFirstOfTheNumbering", "ZONE 3101", "NAD83", "METERS", true, true},
    Verdicts{"ZoneMichiganSouth", "ZONE 6401", "NAD83", "FEET", true, true},
    Verdicts{"ZoneAlaska10", "ZONE 6326", "NAD27", "FEET", true, true},
    Verdicts{"FipszoneSouthCarolinaNorth", "FIPSZONE 3901", "NAD27", "FEET", true, true},
    Verdicts{"FipszoneAlabamaEast", "FIPSZONE 0101", "NAD83", "METERS", true, true},
    Verdicts{"Nad27ZoneInMetres", "FIPSZONE 4204", "NAD27", "METERS", true, true},
    Verdicts{"FipsCodeOnAZoneLine", "ZONE 0101", "NAD83", "METERS", false, false},
    Verdicts{"ZoneBelowTheNumbering", "ZONE 3100", "NAD83", "METERS", false, false},
    Verdicts{"ZoneAboveTheNumbering", "ZONE 6402", "NAD83", "METERS", false, false},
    Verdicts{"FipszoneBelowTheCodes", "FIPSZONE 100", "NAD83", "METERS", false, false},
    Verdicts{"FipszoneAboveTheCodes", "FIPSZONE 6100", "NAD83", "METERS", false, false},
    // The tool checks ranges; the engine the zones GDAL reads for the datum.
    Verdicts{"ZoneNumberOfNoZone", "ZONE 3902", "NAD27", "FEET", true, false},
    Verdicts{"FipszoneOfAnotherDatum", "FIPSZONE 3900", "NAD27", "FEET", true, false}),
    [](const ::testing::TestParamInfo<Verdicts>& c) { return c.param.name; });
// clang-format on

TEST(StatePlaneZoneAgreement, EveryZoneTheEngineProjectsPassesTheToolsCheck) {
    ZoneChecks checks;
    for (const char* datum : {"NAD27", "NAD83"}) {
        for (const std::string keyword : {"ZONE", "FIPSZONE"}) {
            // Counts afresh for each pair of datum and keyword, so a pair with no zones cannot
            // hide behind the others.
            int projected = 0;
            for (int number = 1; number <= 9999; ++number) {
                // The number has no leading zeros here, so Alabama East is tried as FIPSZONE 101,
                // while the table above writes 0101.
                const std::string line = keyword + " " + std::to_string(number);
                // The engine is asked first and its refusals are skipped: the rule runs one way
                // only, and a zone that the tool alone accepts is no failure.
                if (!ZoneChecks::EngineAccepts(line, datum, "FEET")) continue;
                ++projected;
                EXPECT_TRUE(checks.ToolAccepts(line, datum, "FEET")) << line << " " << datum;
            }
            // Without this the test would pass with nothing compared if the engine refused every
            // number.
            EXPECT_GT(projected, 100) << keyword << " " << datum;
        }
    }
}

}  // namespace
}  // namespace quarnet
