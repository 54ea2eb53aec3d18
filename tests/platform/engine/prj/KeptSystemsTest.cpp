/*
 * Checks that a remembered result does not stand in for a different request. KeptResults is driven
 * with a counting computation, so the count shows which keys were found and which had been
 * dropped, and KeyOfTexts is checked for keeping neighbouring texts apart. The last test asks
 * SectionWkt for a series of similar sections and compares its answers with fresh translations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TranslatorTestSupport.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/KeptResults.h"
#include "platform/engine/prj/ProjBridge.h"
#include "platform/engine/prj/RequestSections.h"
#include "platform/engine/prj/SectionTranslator.h"

namespace vel::prj {
namespace {

using testing::Section;

TEST(KeptResultsTest, KeepsTheMostRecentlyUsedAndComputesEachKeyOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> asked;  // keys asked in turn, from a cache of two
        // How often the computation must run. For a, b, a, c, a, b it runs for a and b, finds a,
        // runs for c and drops b, finds a, and runs for b again: 4.
        int computed;
    };
    const Case cases[] = {
        {"the same key again", {"a", "a", "a"}, 1},
        {"two keys in turn", {"a", "b", "a", "b"}, 2},
        {"a third key drops the least recently used", {"a", "b", "a", "c", "a", "b"}, 4},
        {"keys that only a separator would tell apart", {"ab", "a", "b", "ab"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptResults<std::string> kept(2);
        int computed = 0;
        for (const std::string& key : c.asked) {
            EXPECT_EQ(kept.FindOrKeep(key, [&] {
                ++computed;
                return "result of " + key;
            }),
                      "result of " + key);
        }
        EXPECT_EQ(computed, c.computed);
        EXPECT_LE(kept.Size(), 2u);
    }
}

TEST(KeptResultsTest, KeysOfTextsDifferWhereTheTextsDo) {
    // Plain joining would make abc of both lists; in the next line, joining with a colon would
    // make 1:a of both.
    EXPECT_NE(KeyOfTexts({"ab", "c"}), KeyOfTexts({"a", "bc"}));
    EXPECT_NE(KeyOfTexts({"1:a"}), KeyOfTexts({"1", "a"}));
    EXPECT_EQ(KeyOfTexts({"a", "b"}), KeyOfTexts({"a", "b"}));
}

TEST(KeptResultsTest, AFailureIsNotKept) {
    KeptResults<std::string> kept(2);
    int tries = 0;
    // The return type must be spelled out: a body that only throws would be deduced as void.
    const auto failing = [&]() -> std::string {
        ++tries;
        throw EngineError("refused");
    };
    EXPECT_THROW(kept.FindOrKeep("a", failing), EngineError);
    EXPECT_THROW(kept.FindOrKeep("a", failing), EngineError);
    EXPECT_EQ(tries, 2);
}

// Sections whose lines hold the same words in other places: each request
// must get its own system, whatever was kept from an earlier one.
TEST(KeptSystemsTest, EachSectionGetsItsOwnSystemWhateverCameBefore) {
    const std::vector<ProjectionSection> sections = {
        Section({"PROJECTION UTM", "ZONE 13", "DATUM NAD83"}),
        Section({"PROJECTION UTM", "ZONE 13", "DATUM NAD27"}),
        Section({"PROJECTION UTM", "ZONE 13 DATUM NAD83"}),
        Section({"PROJECTION GEOGRAPHIC", "DATUM NAD27"}),
        Section({"PROJECTION GEOGRAPHIC", "DATUM NAD27", "XSHIFT 1"}),
        Section({"PROJECTION ALBERS", "DATUM NAD83"}, {"29 30 00", "45 30 00", "-96 00 00", "23 00 00", "0", "0"}),
        Section({"PROJECTION ALBERS", "DATUM NAD83"}, {"29 30 00", "45 30 00", "-96 00 00", "23 00 00", "0", "1"}),
    };
    // The second round repeats sections already asked for, when a kept result can be the answer.
    for (int round = 0; round < 2; ++round) {
        for (const ProjectionSection& section : sections) {
            std::string fresh, kept;
            try {
                fresh = Wkt2(*TranslateSection(section));
            } catch (const EngineError& e) {
                fresh = std::string("refused: ") + e.what();
            }
            try {
                kept = SectionWkt(section, "file.prj", "INPUT");
            } catch (const EngineError& e) {
                kept = std::string("refused: ") + e.what();
            }
            // A refusal is compared by its reason, which starts after the 9 characters of
            // "refused: ". SectionWkt is also given a file and section name, so its message need
            // only contain that reason.
            if (fresh.rfind("refused", 0) == 0) {
                EXPECT_NE(kept.find(fresh.substr(9)), std::string::npos) << kept;
            } else {
                EXPECT_EQ(kept, fresh) << section.subcommands.back();
            }
        }
    }
}

}  // namespace
}  // namespace vel::prj
