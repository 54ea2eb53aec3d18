// Batch script blocks written, appended and overwritten, and read back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch/BatchScriptReader.h"
#include "batch/BatchScriptWriter.h"
#include "batch/SaveOperationChoice.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace quarnet {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Answers as a user does in frmFileExists: the options clicked in order,
// then OK, or Cancel.
class ScriptedPrompt final : public FileExistsPrompt {
public:
    int AskSaveOperation(const std::string& appendCaption, const std::string& overwriteCaption) override {
        captions = {appendCaption, overwriteCaption};
        ++asked;
        SaveOperationChoice choice;
        for (bool append : clicks) choice.OptionClicked(append);
        if (cancel) choice.Cancelled();
        return choice.SaveOperation();
    }
    std::vector<bool> clicks;  // true: Append
    bool cancel = false;
    Lines captions;
    int asked = 0;
};

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const Lines kRequests = {"Grid /d/dem /o/dem /p/a.prj Nearest 30 # #", " Cover /d/roads /o/roads /p/a.prj"};

class BatchScriptWriterTest : public ::testing::Test {
protected:
    BatchScriptWriterTest() { RememberedSaveOperation() = kAppendToScript; }
    bool Write(const Lines& requests = kRequests) {
        return WriteBatchScript(path_.string(), "PROJECT", "Quarnet", requests, {boxes_, prompt_, host_.settings});
    }

    testing::TempDir dir_;
    testing::TestHost host_{dir_.Path() / "store"};
    testing::RecordingMessageBoxService boxes_;
    ScriptedPrompt prompt_;
    fs::path path_ = dir_ / "batch.teq";
};

TEST_F(BatchScriptWriterTest, OneSaveWritesOneBlockExactly) {
    ASSERT_TRUE(Write());
    EXPECT_EQ(FileText(path_),
              "/* Begin: Quarnet\r\n"
              "/* BAT script created with Zandrel for tool: Quarnet\r\n"
              "/* Editing this file may make it unreadable to the Zandrel\r\n"
              " Precision Single Highest\r\n"
              "PROJECT Grid /d/dem /o/dem /p/a.prj Nearest 30 # #\r\n"
              "PROJECT  Cover /d/roads /o/roads /p/a.prj\r\n"
              "/* End: Quarnet\r\n");
    EXPECT_EQ(prompt_.asked, 0) << "a new file asks nothing";
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().title, "Quarnet");
    EXPECT_EQ(boxes_.Last().icon, MessageIcon::Information);
    EXPECT_EQ(boxes_.Last().text, ResText(23703) + "\r\n" + path_.string() + ".");
}

TEST_F(BatchScriptWriterTest, TwoAppendedSavesGiveTwoBlocksThatReadBackInOrder) {
    ASSERT_TRUE(Write({"Grid /d/a /o/a /p.prj # # # #"}));
    ASSERT_TRUE(Write({"Grid /d/b /o/b /p.prj # # # #", "Grid /d/c /o/c /p.prj # # # #"}));
    EXPECT_EQ(prompt_.captions, (Lines{ResText(25111) + path_.string(), ResText(25112) + path_.string()}));
    EXPECT_EQ(boxes_.Last().text, ResText(23701) + "\r\n" + path_.string() + ".");
    EXPECT_EQ(ReadBatchScript(path_.string(), "Quarnet", boxes_),
              (Lines{"PROJECT Grid /d/a /o/a /p.prj # # # #", "PROJECT Grid /d/b /o/b /p.prj # # # #",
                     "PROJECT Grid /d/c /o/c /p.prj # # # #"}));
}

// What the user does in the prompt decides what the second save does.
TEST_F(BatchScriptWriterTest, ThePromptsAnswers) {
    struct Case {
        const char* name;
        std::vector<bool> clicks;
        bool cancel;
        std::size_t blocksAfter;  // 0: the file as it was
        int remembered;
    };
    const Case cases[] = {
        {"OK appends", {}, false, 2, kAppendToScript},
        {"Overwrite, Append, OK appends", {false, true}, false, 2, kAppendToScript},
        {"Overwrite and OK", {false}, false, 1, kOverwriteScript},
        {"Cancel writes nothing", {false}, true, 0, kOverwriteScript},
    };
    for (const Case& c : cases) {
        RememberedSaveOperation() = kAppendToScript;
        fs::remove(path_);
        ASSERT_TRUE(Write({"Grid /d/a /o/a /p.prj # # # #"}));
        const std::string before = FileText(path_);
        prompt_.clicks = c.clicks;
        prompt_.cancel = c.cancel;
        boxes_.Clear();
        EXPECT_EQ(Write({"Grid /d/b /o/b /p.prj # # # #"}), !c.cancel) << c.name;
        const auto lines = ReadBatchScript(path_.string(), "Quarnet", boxes_);
        if (c.blocksAfter == 0) {
            EXPECT_EQ(FileText(path_), before) << c.name;
            EXPECT_EQ(boxes_.Shown().front().text, ResText(25110)) << c.name;
            EXPECT_EQ(boxes_.Shown().front().title, "Quarnet");
        } else {
            EXPECT_EQ(lines.size(), c.blocksAfter) << c.name;
            EXPECT_EQ(lines.back(), "PROJECT Grid /d/b /o/b /p.prj # # # #") << c.name;
        }
        EXPECT_EQ(RememberedSaveOperation(), c.remembered) << c.name << ": a cancel leaves overwrite for the next save";
    }
    // After the cancel the next save to a new file overwrites, which makes a new file.
    const fs::path fresh = dir_ / "fresh.teq";
    boxes_.Clear();
    ASSERT_TRUE(WriteBatchScript(fresh.string(), "PROJECT", "Quarnet", kRequests, {boxes_, prompt_, host_.settings}));
    EXPECT_EQ(ReadBatchScript(fresh.string(), "Quarnet", boxes_).size(), 2u);
    EXPECT_EQ(boxes_.Shown().front().text, ResText(23703) + "\r\n" + fresh.string() + ".");
}

TEST_F(BatchScriptWriterTest, AReadOnlyFolderIsNamedAndNothingIsWritten) {
    const fs::path folder = dir_ / "locked";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    path_ = folder / "batch.teq";
    EXPECT_FALSE(Write());
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(boxes_.Last().text, ResText(25109) + folder.string() + ".");
    EXPECT_EQ(boxes_.Last().icon, MessageIcon::Warning);
    fs::permissions(folder, fs::perms::owner_all);
}

// The old file stays whole when the new one cannot be written; an
// overwritten file keeps its permissions.
TEST_F(BatchScriptWriterTest, AFailedSaveLeavesTheOldFileAndAnOverwriteKeepsItsMode) {
    ASSERT_TRUE(Write({"Grid /d/a /o/a /p.prj # # # #"}));
    const std::string before = FileText(path_);
    const fs::path blocking = dir_ / (".batch.teq.saving-" + std::to_string(::getpid()));
    fs::create_directory(blocking);  // where the new text would be written
    fs::create_directory(blocking / "x");
    prompt_.clicks = {false};
    boxes_.Clear();
    EXPECT_FALSE(Write());
    EXPECT_EQ(FileText(path_), before);
    EXPECT_NE(boxes_.Last().text.find(path_.string()), std::string::npos) << boxes_.Last().text;
    fs::remove_all(blocking);

    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Write());
    EXPECT_EQ(fs::status(path_).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(ReadBatchScript(path_.string(), "Quarnet", boxes_).size(), 2u) << "overwritten: this save's block only";
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << "nothing left beside it";
    }
}

}  // namespace
}  // namespace quarnet
