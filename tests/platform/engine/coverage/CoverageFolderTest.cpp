/*
 * Checks which directory entries CoverageFolder::Find passes over and which it refuses, working on
 * a writable copy of the polys sample. One test adds entries that do not matter and swaps the
 * folder after Find; the other plants links and a FIFO, then looks for path and reason in the
 * error text. RecordFileReader takes part twice: on a file opened through the found folder, and on
 * a bare path.
 */
#include "platform/engine/coverage/CoverageFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/coverage/RecordFileReader.h"
#include "tests/platform/engine/EngineErrorText.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace vel::coverage {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::TempDir;
using vel::testing::ErrorOf;

class CoverageFolderTest : public ::testing::Test {
protected:
    CoverageFolderTest() {
        fs::copy(quarnet::testing::SampleData() / "cov_polygons" / "polys", folder_);
        for (const auto& entry : fs::directory_iterator(folder_)) {
            // fs::copy carries the modes of the sample along, so files of a read-only checkout
            // would stay read-only here.
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        }
    }

    TempDir temp_;
    // Must stay below temp_, from which it is initialised: members are set up in the order of
    // declaration.
    fs::path folder_ = temp_ / "polys";
};

TEST_F(CoverageFolderTest, FoldersAndHiddenNamesArePassedOverAndTheFilesOpenedThroughTheFolder) {
    fs::create_directory(folder_ / "sub");
    fs::create_symlink("/dev/zero", folder_ / ".polys.lock");
    const CoverageFolder found = CoverageFolder::Find(folder_);
    ASSERT_TRUE(found.arcs);
    EXPECT_EQ(found.StoredPrecision(), Precision::Single);
    EXPECT_EQ(RecordFileReader(found.Open(*found.arcs), *found.arcs).DataBytes(), 368u);
    // The folder read is the folder listed, whatever stands at its name now.
    fs::rename(folder_, temp_ / "moved");
    // The empty folder takes over the old name, so an Open that went by path would find no arc
    // file in it.
    fs::create_directory(folder_);
    EXPECT_EQ(RecordFileReader(found.Open(*found.arcs), *found.arcs).DataBytes(), 368u);
}

// A link, a FIFO or a device is no file of the coverage: refused by name,
// never read through, never waited on.
TEST_F(CoverageFolderTest, AnEntryThatIsNoRegularFileIsRefusedNamingIt) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> plant;
        const char* refusal;
    } cases[] = {
        {"arc.adf", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is not a regular file but a FIFO"},
        {"lab.adf", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is a link, which is not followed"},
        {"log.adf", [&](const fs::path& p) { fs::create_symlink(folder_ / "pat.adf", p); }, "is a link"},
        {"sub", [](const fs::path& p) { fs::create_directory_symlink("/etc", p); }, "is a link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder_ / c.name;
        const fs::path saved = temp_ / "saved";
        // Only an existing entry is set aside; "sub" is not in the sample, so nothing is saved or
        // put back for it.
        if (fs::exists(path)) fs::rename(path, saved);
        c.plant(path);
        const std::string error = ErrorOf([&] { CoverageFolder::Find(folder_); });
        EXPECT_NE(error.find(path.string() + " " + c.refusal), std::string::npos) << error;
        // The reader opened on the bare path must refuse too; a plain blocking open of a FIFO with
        // no writer would hang the test.
        if (std::string(c.name) == "arc.adf") {
            const std::string read = ErrorOf([&] { RecordFileReader reader(path); });
            EXPECT_NE(read.find(path.string() + " is not a regular file but a FIFO"), std::string::npos) << read;
        }
        // Removes the link itself and not its target, so pat.adf and /etc stay as they are.
        fs::remove(path);
        if (fs::exists(saved)) fs::rename(saved, path);
    }
}

}  // namespace
}  // namespace vel::coverage
