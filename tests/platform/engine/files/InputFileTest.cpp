/*
 * Sets up one folder entry of each kind, a plain file, a link to it, a FIFO and a folder, and
 * checks which of them can be read whole. A read that should work must return the file's bytes
 * with an empty error. A refused one must say what stands at the path and where it is. The size
 * limit is tested on both sides of its edge.
 */
#include "platform/engine/files/InputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "platform/engine/base/EngineError.h"
#include "tests/platform/engine/EngineErrorText.h"
#include "tests/support/TempDir.h"

namespace vel::files {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::TempDir;
using vel::testing::ErrorOf;

class InputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir_ / "plain") << "bytes";
        fs::create_symlink(dir_ / "plain", dir_ / "link");
        // A fatal failure here keeps the test body from running, so no case can mistake an absent
        // FIFO for a refused one.
        ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
        fs::create_directory(dir_ / "folder");
    }
    TempDir dir_;
};

TEST_F(InputFileTest, OnlyARegularFileIsReadAndTheRefusalNamesWhatStandsThere) {
    struct Case {
        const char* name;
        Links links;
        const char* refusal;  // empty: read
    };
    const Case cases[] = {
        {"plain", Links::Refused, ""},
        {"link", Links::Followed, ""},
        {"link", Links::Refused, "link is a link, which is not followed"},
        // Opened without blocking: a FIFO nobody writes must not hold the run.
        {"fifo", Links::Followed, "fifo is not a regular file but a FIFO"},
        {"folder", Links::Followed, "folder is not a regular file but a folder"},
        {"missing", Links::Followed, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.links == Links::Refused ? " (links refused)" : ""));
        std::string text;
        const std::string error = ErrorOf([&] { text = ReadInputFile(dir_ / c.name, 100, c.links); });
        if (*c.refusal == '\0') {
            EXPECT_EQ(error, "");
            EXPECT_EQ(text, "bytes");
        } else {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            // Only the folder part of the path is looked for, by cutting the full path to the
            // folder's length.
            EXPECT_NE(error.find((dir_ / c.name).string().substr(0, dir_.Path().string().size())), std::string::npos);
        }
    }
    // An absent file is no error for this call: it returns a handle that is not open, where
    // ReadInputFile raises "cannot open".
    EXPECT_FALSE(OpenInputFileIfAny(dir_ / "missing", Links::Refused).IsOpen());
}

TEST_F(InputFileTest, AFileLargerThanTheLimitIsRefusedAndOneAtTheLimitRead) {
    // Ten bytes pass a limit of 10 and fail a limit of 9, so the limit itself is still allowed.
    std::ofstream(dir_ / "ten") << "0123456789";
    EXPECT_EQ(ReadInputFile(dir_ / "ten", 10, Links::Refused), "0123456789");
    EXPECT_NE(ErrorOf([&] { ReadInputFile(dir_ / "ten", 9, Links::Refused); }).find("is too large"), std::string::npos);
}

}  // namespace
}  // namespace vel::files
