#include <gtest/gtest.h>

#include <fstream>

#include "batch/BatchScriptReader.h"
#include "common/ResourceLibrary.h"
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

}  // namespace
}  // namespace quarnet
