/*
 * Checks the writer that may create a text file only under a name that is not taken, using real
 * files in a temporary folder. Success is judged by reading the bytes back, refusal by the
 * std::system_error that is thrown and by what the folder holds afterwards. The last test lowers
 * the process's own file size limit so that a write fails midway, and relies on a scope object to
 * put the limit back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <system_error>

#include "projection/builder/NewTextFile.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
namespace fs = std::filesystem;

// A missing or unreadable file gives an empty string too, because the stream's state is not looked
// at.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(NewTextFileTest, WritesTheBytesIntoANewFile) {
    TempDir dir;
    const std::string text = "INPUT\nPROJECTION GEOGRAPHIC\n/* 40\xC2\xB0 N\nEND\n";
    WriteNewTextFile((dir / "new.prj").string(), text);
    EXPECT_EQ(ReadFile(dir / "new.prj"), text);
}

TEST(NewTextFileTest, NeverWritesWhereSomethingIsAlready) {
    struct Row {
        const char* name;
        std::function<fs::path(const TempDir&)> arrange;
        std::errc reason;
    };
    const std::vector<Row> rows = {
        {"a file", [](const TempDir& d) { return MakeFile(d / "old.prj", "kept"); }, std::errc::file_exists},
        {"a link to a file",
         [](const TempDir& d) {
             MakeFile(d / "target.prj", "kept");
             fs::create_symlink(d / "target.prj", d / "link.prj");
             return d / "link.prj";
         },
         std::errc::file_exists},
        {"a dangling link",
         [](const TempDir& d) {
             // A check that followed the link would find nothing and take the name as free;
             // file_exists is expected because the link itself counts.
             fs::create_symlink(d / "nowhere.prj", d / "dangling.prj");
             return d / "dangling.prj";
         },
         std::errc::file_exists},
        {"no folder", [](const TempDir& d) { return d / "missing" / "new.prj"; }, std::errc::no_such_file_or_directory},
    };
    for (const Row& row : rows) {
        TempDir dir;
        const fs::path path = row.arrange(dir);
        try {
            WriteNewTextFile(path.string(), "INPUT\n");
            ADD_FAILURE() << row.name << ": written";
        } catch (const std::system_error& error) {
            // Two error codes are equal only if their categories match as well, and
            // make_error_code gives the generic one, so the same errno thrown under the system
            // category would fail here.
            EXPECT_EQ(error.code(), std::make_error_code(row.reason)) << row.name;
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << row.name;
        }
        EXPECT_FALSE(fs::exists(dir / "nowhere.prj")) << row.name << ": a link is not followed";
        for (const char* kept : {"target.prj", "old.prj"}) {
            if (fs::exists(dir / kept)) {
                EXPECT_EQ(ReadFile(dir / kept), "kept") << row.name;
            }
        }
    }
}

// The process may write only a few bytes to any file for the life of the
// scope, as on a nearly full disk: a longer write stops short and then fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // The default action of SIGXFSZ ends the process; with the signal ignored, the write fails
        // with EFBIG instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(NewTextFileTest, AFileThatCannotBeFinishedIsRemoved) {
    TempDir dir;
    const fs::path path = dir / "new.prj";
    try {
        // Of the 17 bytes only the first 4 fit. The limit lives inside the try block, so unwinding
        // lifts it before the handler and the checks below run.
        const FileSizeLimit limit(4);
        WriteNewTextFile(path.string(), "INPUT\nOUTPUT\nEND\n");
        ADD_FAILURE() << "written past the limit";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::make_error_code(std::errc::file_too_large));
    }
    EXPECT_FALSE(fs::exists(path)) << "no half file is left for the next save to trip over";
}

}  // namespace
}  // namespace quarnet
