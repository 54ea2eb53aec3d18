/*
 * Checks the string table through the process's one ResourceLibrary instance, by exact texts, by
 * counts and by form. Presence is probed by asking for an id and catching ToolError, and the range
 * counts and the scan of all texts are built on that probe. The ids are a contract: keyword lists
 * are loaded by stepping through fixed ranges, so a text moved to another id breaks its readers
 * even when its wording is unchanged. The tests only read, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ToolError.h"
#include "resources/ResourceLibrary.h"

namespace quarnet {
namespace {

const ResourceLibrary& Library() { return ResourceLibrary::Instance(); }

// A library that cannot be loaded raises ToolError too, so false means that no text was had, not
// necessarily that the id is missing from the table.
bool Has(std::int32_t id) {
    try {
        Library().GetString(id);
        return true;
    } catch (const ToolError&) {
        return false;
    }
}

// Both ends are included: 2550 to 2553 asks for four ids.
int CountPresent(std::int32_t first, std::int32_t last) {
    int n = 0;
    for (std::int32_t id = first; id <= last; ++id) n += Has(id) ? 1 : 0;
    return n;
}

std::size_t CharacterCount(const std::string& utf8) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have 10 as their top bits and are skipped, so each code point
    // counts once. A curly quote, E2 80 98, adds one for E2 and nothing for the other two bytes.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

TEST(StringTable, TextsAreStoredExactly) {
    // Blanks at either end are part of a text, because callers join some of them directly to a
    // name or value. Trimming or tidying an entry makes its row fail.
    const std::pair<std::int32_t, const char*> cases[] = {
        {20002, "Zandrel Warning"},
        {25004, "Zandrel Warning"},
        {20003, " is not in correct Zandrel format."},
        {25059, "Batch   "},
        {25060, "Single   "},
        {360, "0"},
        {341, "6525"},
        {202, "125"},
        {2088, "3,5,6"},
        {2134, "9,7"},
        {2511, "GRS1980"},
        {2514, "WGS1966"},
        {1612, "NONE"},
        {2068, "SPK_G"},
        {2069, "Alaska_E"},
        {2169, "UTM"},
        {2170, "0"},
        {20006, "Projection Files (*.prj)|*.prj|All files (*.*)|*.*"},
        {20022, "Please review the required parameters for the "},
        {20023, " projection."},
        {25009, "|"},
        {25108, "File aready exists. How do you want to save the TEQ?"},
        {26006, "You do not have WRITE access to "},
        {26011, " is not a valid "},
        {26034, "Specified path is not a worskspace."},
        {23702, "."},
        {105, "DATUM <name> {method}DATUM NONEDATUM USER_DEFINED <dx, dy, dz> {rx, ry, rz, scale}"},
    };
    for (const auto& [id, text] : cases) EXPECT_EQ(Library().GetString(id), text) << id;
}

TEST(StringTable, IdsTheTableLacksFail) {
    // Several of these are gaps inside used ranges: 1613 and 2067 lie between the even ids of the
    // list from 1612 to 2068. Zero and a negative id must fail in the same way.
    for (std::int32_t id : {2449, 2509, 1613, 2067, 23202, 4116, 10406, 20165, 20166, 20203, 20225, 25272, 0, -1}) {
        EXPECT_THROW(Library().GetString(id), ToolError) << id;
    }
    EXPECT_EQ(Library().GetString(20002), "Zandrel Warning");  // a failure leaves nothing behind
}

TEST(StringTable, EveryRangeHoldsItsEntries) {
    struct Range {
        std::int32_t first, last;
        int entries;
    };
    // The counts are exact, so an added text fails as well as a lost one. Where entries are fewer
    // than ids the range has gaps: 1612 to 2068 spans 457 ids but holds 229 texts, one on each
    // even id.
    const Range ranges[] = {{1, 21, 21},         {100, 130, 31},       {202, 211, 10},       {341, 403, 63},
                            {1612, 2068, 229},   {2069, 2170, 102},    {2448, 2514, 36},     {2550, 2553, 4},
                            {2570, 2576, 7},     {20001, 20060, 60},   {23200, 23203, 3},    {23500, 23504, 5},
                            {23601, 23617, 17},  {23701, 23718, 18},   {26006, 26039, 25}};
    for (const auto& r : ranges) EXPECT_EQ(CountPresent(r.first, r.last), r.entries) << r.first << "-" << r.last;
}

TEST(StringTable, KeywordListsLoadByCountingThroughTheirRanges) {
    struct List {
        std::int32_t first, last, step;
        const char* firstText;
        const char* lastText;
    };
    // Two lists can share a range by taking turns: 2069, 2071 and so on hold names, while 2070,
    // 2072 and so on hold the second list, 51 entries each. The step must land exactly on the last
    // id, or the final text would not be the expected one.
    const List lists[] = {{2069, 2169, 2, "Alaska_E", "UTM"},   {2070, 2170, 2, "0", "0"},
                          {2448, 2510, 2, "AIRY", "GDA94"},     {1612, 2068, 2, "NONE", "SPK_G"},
                          {2550, 2553, 1, "NW", "SE"},          {2570, 2576, 1, "RADIANS", "METERS"}};
    for (const auto& list : lists) {
        std::vector<std::string> loaded;
        // A gap anywhere in the list throws out of GetString and fails the test, so the middle
        // entries are checked for presence though only the two ends are compared.
        for (std::int32_t id = list.first; id <= list.last; id += list.step) loaded.push_back(Library().GetString(id));
        EXPECT_EQ(loaded.front(), list.firstText);
        EXPECT_EQ(loaded.back(), list.lastText);
    }
}

TEST(StringTable, EveryTextIsOneLineOfOneTo965Characters) {
    for (std::int32_t id = 0; id <= 30000; ++id) {
        // Gaps are skipped first because GetString throws for them. Ids above 30000 are not looked
        // at.
        if (!Has(id)) continue;
        const std::string text = Library().GetString(id);
        EXPECT_GE(CharacterCount(text), 1u) << id;
        // The limit is in characters, not bytes, so a text with curly quotes may take more than
        // 965 bytes.
        EXPECT_LE(CharacterCount(text), 965u) << id;
        EXPECT_EQ(text.find_first_of("\r\n\t"), std::string::npos) << id;
    }
}

TEST(StringTable, SubcommandDescriptionsBeginWithTheirSyntax) {
    const std::pair<std::int32_t, const char*> beginnings[] = {
        {106, "DENSIFY <distance>   (Optional for all projections with the COVER option)"},
        {107, "(Required for all projections) Specifies the end of subcommand input."},
        {108, "FIPSZONE <zone_number>   (Optional for STATEPLANE only)"},
        {109, "FLIP (or SWITCH) <YES | NO>   (Optional for GEOGRAPHIC in a FILE)"},
        {110, "FORMAT <fortran format>   (Optional for all projections with the FILE option)"},
        {111, "GENERALIZE <distance>   (Optional for all projections with the COVER option)"},
        {112, "The subcommands following INPUT define the input projection."},
        {113, "OUTPUT   (Required for all projections)"},
        {114, "PARAMETERS {semi-major axis} {semi-minor axis}   (Required for all projections)"},
        {115, "PROJECTION <projection_name>   (Required for all projections)"},
        {116, "QUADRANT <NW | NE | SW | SE>   (Optional for GEOGRAPHIC only) (Use only if longitude or latitude "
              "values do NOT have the correct sign)"},
        {117, "SPHEROID <spheroid_name>   (Optional for all projections)"},
        {119, "UNITS <unit_name>UNITS <units per meter>   (Required for all projections)"},
        {120, "XSHIFT <distance>YSHIFT <distance>   (Optional for all projections)"},
        {122, "ZONE <zone_number>   (Optional for UTM and STATEPLANE only)"},
        {123, "ZUNITS <units>   (Optional for all projections)"},
    };
    for (const auto& [id, syntax] : beginnings) {
        const std::string text = Library().GetString(id);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(text.rfind(syntax, 0), 0u) << id;
        // More than 40 bytes must follow the syntax: for 113, whose beginning is 39 bytes long,
        // the whole text needs at least 80.
        EXPECT_GT(text.size(), std::string(syntax).size() + 40) << id << " has no description";
    }
    // One description serves two keywords, so each pair of ids must hold the same text and an edit
    // to one has to be made to both.
    EXPECT_EQ(Library().GetString(118), Library().GetString(109));
    EXPECT_EQ(Library().GetString(121), Library().GetString(120));
    // These two texts contain curly single quotes, which must come back as UTF-8 and not be
    // flattened to plain apostrophes.
    for (std::int32_t id : {110, 122}) {
        const std::string text = Library().GetString(id);
        EXPECT_NE(text.find("\u2018"), std::string::npos) << id;
        EXPECT_NE(text.find("\u2019"), std::string::npos) << id;
    }
}

}  // namespace
}  // namespace quarnet
