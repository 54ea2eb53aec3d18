#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "batch/BatchScriptReader.h"
#include "batch/ScriptLines.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"

namespace quarnet {
namespace {

using Lines = std::vector<std::string>;

std::string Block(const std::string& title, const Lines& body) {
    std::string text = "/* Begin: " + title + "\r\n/* BAT script created with Zandrel for tool: " + title +
                       "\r\n/* Editing this file may make it unreadable to the Zandrel\r\n Precision Single Highest\r\n";
    for (const auto& line : body) text += line + "\r\n";
    return text + "/* End: " + title + "\r\n";
}

TEST(BatchScriptReader, GathersTheLinesOfEveryBlockOfTheTitle) {
    testing::TempDir dir;
    testing::RecordingMessageBoxService boxes;
    const auto path = dir / "batch.teq";
    std::ofstream(path, std::ios::binary) << Block("Quarnet", {"PROJECT Grid /d/a /o/a /p.prj # # # #"})
                                          << Block("Other", {"CLIP a b"})
                                          << Block("Quarnet", {"PROJECT  Cover /d/r /o/r /p.prj"});
    EXPECT_EQ(ReadBatchScript(path.string(), "Quarnet", boxes),
              (Lines{"PROJECT Grid /d/a /o/a /p.prj # # # #", "PROJECT  Cover /d/r /o/r /p.prj"}));
    EXPECT_TRUE(boxes.Shown().empty());

    std::ofstream(dir / "broken.teq", std::ios::binary) << Block("Quarnet", {"PROJECT Grid a b c"})
                                                        << "/* Begin: Quarnet\r\n/* something else\r\n";
    EXPECT_EQ(ReadBatchScript((dir / "broken.teq").string(), "Quarnet", boxes), (Lines{"PROJECT Grid a b c"}));
    EXPECT_EQ(boxes.Last().text, ResText(23706));
    EXPECT_EQ(boxes.Last().title, ResText(23705));

    EXPECT_TRUE(ReadBatchScript((dir / "none.teq").string(), "Quarnet", boxes).empty());
    EXPECT_EQ(boxes.Last().text, (dir / "none.teq").string() + " does not exist.");
}


// A precision line is known by its first word whatever blanks lead it; a
// request line keeps its blanks, and a file ending inside a body is read.
TEST(BatchScriptReader, PrecisionLinesAreSkippedAndRequestLinesKeptAsTheyAre) {
    testing::TempDir dir;
    testing::RecordingMessageBoxService boxes;
    const auto path = dir / "batch.teq";
    std::ofstream(path, std::ios::binary) << "/* Begin: Quarnet\r\n/* BAT script created with Zandrel for tool: Quarnet"
                                             "\r\n/* Editing this file may make it unreadable to the Zandrel\r\n"
                                             "    Precision Double Lowest\r\nPROJECT  Cover /d/r /o/r /p.prj\r\n"
                                             "  PROJECT Grid /d/a /o/a /p.prj # # # #\r\nPrecisionist /x\r\n";
    EXPECT_EQ(ReadBatchScript(path.string(), "Quarnet", boxes),
              (Lines{"PROJECT  Cover /d/r /o/r /p.prj", "  PROJECT Grid /d/a /o/a /p.prj # # # #"}));
    EXPECT_TRUE(boxes.Shown().empty());
}

constexpr std::size_t kLargest = static_cast<std::size_t>(kLargestBatchScriptBytes);

// A script larger than any real one is refused unread, with a warning that
// says what a script holds; one of the largest size is read. What is not a
// regular file is refused before a byte is read: a FIFO without a writer
// would hold the dialog for ever.
TEST(BatchScriptReader, AFileLargerThanAScriptOrNotARegularFileIsRefused) {
    testing::TempDir dir;
    const std::string block = Block("Quarnet", {"PROJECT Grid /d/a /o/a /p.prj # # # #"});
    const struct {
        const char* name;
        std::size_t size;
        Lines lines;
        const char* says;  // after the file's name; empty: no warning
    } cases[] = {
        {"the largest script", kLargest, {"PROJECT Grid /d/a /o/a /p.prj # # # #"}, ""},
        {"one byte more", kLargest + 1, {},
         " is too large for a batch script: a script holds a line for each request, and at most 16777216 bytes."},
    };
    for (const auto& c : cases) {
        testing::RecordingMessageBoxService boxes;
        const auto path = dir / (std::string(c.name) + ".teq");
        std::ofstream(path, std::ios::binary) << block << std::string(c.size - block.size(), '\n');
        EXPECT_EQ(ReadBatchScript(path.string(), "Quarnet", boxes), c.lines) << c.name;
        if (*c.says == '\0') {
            EXPECT_TRUE(boxes.Shown().empty()) << c.name;
        } else {
            ASSERT_EQ(boxes.Shown().size(), 1u) << c.name;
            EXPECT_EQ(boxes.Last().text, path.string() + c.says) << c.name;
            EXPECT_EQ(boxes.Last().title, ResText(23705)) << c.name;
        }
    }

    const auto fifo = dir / "waiting.teq";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& path : {fifo, dir.Path()}) {
        testing::RecordingMessageBoxService boxes;
        EXPECT_TRUE(ReadBatchScript(path.string(), "Quarnet", boxes).empty()) << path;
        EXPECT_EQ(boxes.Last().text, path.string() + " does not exist.");
    }
}

// The process may map this many bytes more while alive; restored when it goes.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t moreBytes) {
        ::getrlimit(RLIMIT_AS, &saved_);
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        statm >> pages;
        const rlimit limit{pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + moreBytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit saved_{};
};

// A script of the largest size costs a few times its size to read and to
// turn into rows, even when it is one line of blanks (which is no row, and
// must not become millions of empty words on the way).
TEST(BatchScriptReader, AScriptOfTheLargestSizeTakesAFewTimesItsSize) {
    testing::TempDir dir;
    // The block's head and one request line of blanks, without the block's end.
    const std::string head = Block("Quarnet", {});
    const std::string begun = head.substr(0, head.size() - std::string("/* End: Quarnet\r\n").size());
    const std::string line = "PROJECT" + std::string(kLargest - begun.size() - 2 - 7, ' ');
    const std::string blanks = begun + line + "\r\n";
    const auto path = dir / "blanks.teq";
    std::ofstream(path, std::ios::binary) << blanks;
    ASSERT_EQ(std::filesystem::file_size(path), kLargest);
    testing::RecordingMessageBoxService boxes;
    try {
        const AddressSpaceLimit limit(8 * kLargest);
        const Lines lines = ReadBatchScript(path.string(), "Quarnet", boxes);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines.front(), line);
        EXPECT_FALSE(RowValuesOfScriptLine(lines.front())) << "no row";
    } catch (const std::bad_alloc&) {
        ADD_FAILURE() << "reading the script and its rows took more than 8 times its size";
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace quarnet
