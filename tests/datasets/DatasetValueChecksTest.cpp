// The checks of a name give a verdict and touch nothing: the same name gives
// the same verdict in a field and in cells but for the words that differ, and
// the folder of a refused or accepted name is not remembered by the check.
#include "datasets/DatasetValueChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "datasets/EntryMessages.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
namespace fs = std::filesystem;

// Runs the input, output and plain text checks through one table. The verdicts are worked out
// while the array is filled, so the grid, the coverage and notes.txt have to be on disk before it,
// and the loop only compares.
TEST(DatasetValueChecks, EachRefusalNamesItsCodeAndSubject) {
    TempDir dir;
    const fs::path w = dir.Path();
    const std::string grid = MakeGrid(w, "elev").string();
    const std::string cover = MakeCoverage(w, "roads").string();
    std::ofstream(w / "notes.txt") << "x";
    // The folder nowhere is not made, so the output check stops there. In a field the verdict's
    // subject is that folder, in cells it is the whole name as entered.
    const std::string missingFolder = (w / "nowhere" / "out").string();
    // Code 0 stands for an accepted value, and such a row expects an empty subject and extension.
    // For a value of the wrong kind, extension carries the words for the wanted kind: "Cover or
    // grid." in a field, "Cover or Grid." in cells.
    struct Case {
        const char* name;
        EntryVerdict verdict;
        int code;
        std::string subject, extension;
    };
    const Case cases[] = {
        {"a grid as a grid", CheckInputDatasetValue(grid, kKindGrid, 0, EntryScope::Field), 0, "", ""},
        {"a coverage as a grid", CheckInputDatasetValue(cover, kKindGrid, 0, EntryScope::Field), kEntryNotOfKind, cover,
         "Grid."},
        {"nothing in a field", CheckInputDatasetValue(grid + "x", kKindCoverageOrGrid, 0, EntryScope::Field),
         kEntryNotOfKind, grid + "x", "Cover or grid."},
        {"nothing in cells", CheckInputDatasetValue(grid + "x", kKindCoverageOrGrid, 0, EntryScope::Cells),
         kEntryNotOfKind, grid + "x", "Cover or Grid."},
        {"a blank", CheckInputFileValue((w / "a b").string(), 0, ""), kEntryHasSpaces, (w / "a b").string(), ""},
        {"a wrong extension", CheckInputFileValue((w / "notes.txt").string(), 0, "prj"), kEntryWrongExtension,
         (w / "notes.txt").string(), "prj"},
        {"a new output", CheckOutputDatasetValue((w / "out").string(), kOutputMustBeNew, EntryScope::Field), 0, "", ""},
        {"an existing output", CheckOutputDatasetValue(grid, kOutputMustBeNew, EntryScope::Field), kEntryFolderExists,
         grid, ""},
        {"an existing output, its name only", CheckOutputDatasetValue(grid, kOutputNameOnly, EntryScope::Field), 0, "",
         ""},
        {"a missing folder in a field", CheckOutputDatasetValue(missingFolder, kOutputMustBeNew, EntryScope::Field),
         kEntryPathDoesNotExist, (w / "nowhere").string(), ""},
        {"a missing folder in cells", CheckOutputDatasetValue(missingFolder, kOutputMustBeNew, EntryScope::Cells),
         kEntryPathDoesNotExist, missingFolder, ""},
        {"a reserved character", CheckOutputDatasetValue((w / "a+b").string(), kOutputMustBeNew, EntryScope::Field),
         kEntryReservedCharacterNamed, "+", ""},
        {"a tab", CheckEntryText("a\tb"), kEntryHasControlCharacters, "a\tb", ""},
    };
    for (const Case& c : cases) {
        // The flag and the code must agree: passed goes with code 0, a refusal with another code.
        EXPECT_EQ(c.verdict.passed, c.code == 0) << c.name;
        EXPECT_EQ(c.verdict.code, c.code) << c.name;
        EXPECT_EQ(c.verdict.subject, c.subject) << c.name;
        EXPECT_EQ(c.verdict.extension, c.extension) << c.name;
        EXPECT_EQ(EntryRefusalText(c.verdict).empty(), c.code == 0) << c.name;
    }
    // The row for a new output accepted this very name, so a check that made the folder would show
    // up here.
    EXPECT_FALSE(fs::exists(w / "out")) << "a check makes nothing";
}

}  // namespace
}  // namespace quarnet
