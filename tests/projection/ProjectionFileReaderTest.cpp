/*
 * Fixes how projection text is cut into items by two splitters whose rules differ: the reader's,
 * used for files, and SplitProjectionContent. Their rules stand in two tables, and each row runs
 * as a test under its own name. Both cut at commas, but a blank first line is an item for the
 * reader and vanishes in the other. The remaining tests cover what the reader refuses, its size
 * limit and its handling of eight-bit text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "common/ToolError.h"
#include "platform/engine/base/ProjectionFileLimit.h"
#include "projection/ProjectionContentSplitter.h"
#include "projection/ProjectionFileReader.h"
#include "projection/ProjectionFileTooLarge.h"
#include "tests/support/TempDir.h"

namespace quarnet {
namespace {

using Items = std::vector<std::string>;

// The name becomes part of the test name, so GoogleTest needs it unique and made of letters and
// digits. The expected items show where empty ones arise: "a,,b" gives one between the commas, but
// "A," at the end of a line gives none after it.
struct ReadCase {
    const char* name;
    const char* text;
    Items items;
};
// GoogleTest finds this overload by the argument's type and prints the name in messages in place
// of the struct's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const ReadCase kReadCases[] = {
    {"LinesAreItems", "INPUT\nPROJECTION UTM\nEND\n", {"INPUT", "PROJECTION UTM", "END"}},
    {"NoLineEndAtTheEnd", "INPUT\nEND", {"INPUT", "END"}},
    {"CrLfAndLoneCr", "INPUT\r\nA\rB\r\nEND", {"INPUT", "A", "B", "END"}},
    {"CommentsOnTopSkipped", "/* one\n  /* two\nINPUT\nEND\n", {"INPUT", "END"}},
    {"CommentsBetweenVanish", "INPUT\n/* note\nA\n   /* indented note\nEND\n", {"INPUT", "A", "END"}},
    {"LastCommentKept", "INPUT\nEND\n/* trailer", {"INPUT", "END", "/* trailer"}},
    {"TrailingBlankLineKeptAsLastItem", "INPUT\nEND\n\n", {"INPUT", "END", ""}},
    {"BlankLineOnTopIsItemZero", "\nINPUT\nEND\n", {"", "INPUT", "END"}},
    {"BlankLinesKeepTheirPlace", "INPUT\n\nA\nEND\n", {"INPUT", "", "A", "END"}},
    {"CommasSplitLines", "INPUT\nDATUM USER_DEFINED,1,2\nEND\n", {"INPUT", "DATUM USER_DEFINED", "1", "2", "END"}},
    {"DoubleCommaGivesAnEmptyItem", "INPUT\na,,b\nEND\n", {"INPUT", "a", "", "b", "END"}},
    {"CommaInACommentSplitsIt", "INPUT\n0.0 /* false easting, meters\nEND\n", {"INPUT", "0.0 /* false easting", "meters", "END"}},
    {"CommaAtTheEndOfALine", "INPUT\nA,\nB\nEND\n", {"INPUT", "A", "B", "END"}},
    {"LeadingBlanksAndTabsSkipped", "  INPUT\n\t UNITS DD \nEND\n", {"INPUT", "UNITS DD ", "END"}},
    {"LaterCommentMarkerIsText", "INPUT\nDATUM NAD27 /* x\nEND\n", {"INPUT", "DATUM NAD27 /* x", "END"}},
    {"QuotesAreOrdinary", "INPUT\nFORMAT '(2F12.3)'\nEND\n", {"INPUT", "FORMAT '(2F12.3)'", "END"}},
};
// clang-format on

class ReadCaseTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCaseTest, ItemsAsTheReaderSplitsThem) { EXPECT_EQ(ParseProjectionItems(GetParam().text), GetParam().items); }

INSTANTIATE_TEST_SUITE_P(Reader, ReadCaseTest, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& test) { return test.param.name; });

// None of these texts gets beyond one item. One that stops after INPUT is an error, not a list
// with a single entry.
TEST(ProjectionFileReader, ReadingPastTheEndFails) {
    for (const char* text : {"", "/* only\n/* comments\n", "INPUT\n", "INPUT", "/* c\nINPUT\n"}) {
        EXPECT_THROW(ParseProjectionItems(text), ToolError) << '"' << text << '"';
    }
}

// A path that does not exist, a folder, and a device that opens but never comes to an end, which
// must be refused rather than read through.
TEST(ProjectionFileReader, FilesThatCannotBeReadFail) {
    testing::TempDir dir;
    EXPECT_THROW(ReadProjectionItems((dir / "missing.prj").string()), ToolError);
    EXPECT_THROW(ReadProjectionItems(dir.Path().string()), ToolError);
    EXPECT_THROW(ReadProjectionItems("/dev/zero"), ToolError);
}

// The engine reads no projection file beyond its limit, and the tool refuses
// one before reading it, with a refusal of its own that says so.
TEST(ProjectionFileReader, AFileLargerThanTheEngineReadsIsRefusedUnread) {
    testing::TempDir dir;
    const std::string text = "INPUT\nPROJECTION GEOGRAPHIC\nEND\n";
    const struct {
        const char* name;
        std::uintmax_t bytes;  // the text, padded with line ends or, beyond 2 MiB, sparse zeros
        const char* says;      // empty when the file is read
    } cases[] = {
        {"AtTheLimit", vel::kLargestProjectionFileBytes, ""},
        {"OneByteOver", vel::kLargestProjectionFileBytes + 1, "is too large: it holds 1048577 bytes, and a "
                                                              "projection file holds at most 1048576 bytes."},
        {"EightyMebibytes", std::uintmax_t{80} << 20, "is too large: it holds 83886080 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / (std::string(c.name) + ".prj");
        // At most 2 MiB are really written. The stream is a temporary, closed at the end of this
        // statement, so resize_file below works on the complete file.
        std::ofstream(path, std::ios::binary)
            << text + std::string(std::min<std::uintmax_t>(c.bytes, 2 << 20) - text.size(), '\n');
        // Changes nothing for the two smaller files, which already have their size; the third
        // grows from 2 to 80 MiB without its bytes being written.
        std::filesystem::resize_file(path, c.bytes);
        try {
            const Items items = ReadProjectionItems(path.string());
            // The text is 32 bytes in three lines, and each padding line end adds one empty item:
            // 1048576 - 32 + 3 = 1048547 items at the limit.
            EXPECT_EQ(items.size(), c.bytes - text.size() + 3) << "one item a line";
            // Fails for a row that expected a refusal but was read.
            EXPECT_STREQ(c.says, "") << "read";
        } catch (const ProjectionFileTooLarge& e) {
            EXPECT_EQ(std::string(e.what()).rfind("The projection file " + path.string() + " ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        } catch (const std::exception& e) {
            // This handler has to come after the specific one. It makes a general read error count
            // as a failure, so the refusal must have its own type.
            ADD_FAILURE() << "refused as a file that cannot be read: " << e.what();
        }
    }
}

TEST(ProjectionFileReader, EightBitTextIsKept) {
    testing::TempDir dir;
    const auto path = dir / "latin1.prj";
    std::ofstream(path, std::ios::binary) << "INPUT\nDATUM Z\xFCrich\nEND\n";
    // The single byte FC comes back as C3 BC, the UTF-8 form of the same letter, so the items are
    // UTF-8 even when the file is Latin-1.
    EXPECT_EQ(ReadProjectionItems(path.string()), (Items{"INPUT", "DATUM Z\xC3\xBCrich", "END"}));
}

struct SplitCase {
    const char* name;
    const char* text;
    Items items;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

// clang-format off
const SplitCase kSplitCases[] = {
    {"Empty", "", {}},
    {"Lines", "INPUT\r\nPROJECTION UTM\r\nEND", {"INPUT", "PROJECTION UTM", "END"}},
    {"BlankLinesOnTopVanish", "\r\n\r\nINPUT\r\nEND", {"INPUT", "END"}},
    {"LaterBlankLinesStay", "INPUT\r\n\r\nEND\r\n", {"INPUT", "", "END", ""}},
    {"CommentLinesDropped", "/* top\r\nINPUT\r\n/* mid\r\nEND\r\n/* last", {"INPUT", "END"}},
    {"IndentedCommentIsAnItem", "INPUT\r\n /* note\r\nEND", {"INPUT", " /* note", "END"}},
    {"CommasSplit", "INPUT\r\n0.0 /* easting, m\r\nEND", {"INPUT", "0.0 /* easting", " m", "END"}},
    {"LoneLineFeedIsNoLineEnd", "INPUT\nEND", {"INPUT\nEND"}},
};
// clang-format on

class SplitCaseTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCaseTest, ItemsAsTheBuilderSplitsThem) { EXPECT_EQ(SplitProjectionContent(GetParam().text), GetParam().items); }

INSTANTIATE_TEST_SUITE_P(Builder, SplitCaseTest, ::testing::ValuesIn(kSplitCases),
                         [](const ::testing::TestParamInfo<SplitCase>& test) { return test.param.name; });

}  // namespace
}  // namespace quarnet
