// Where an output goes: its folder is resolved as the system follows links,
// and the data lock of the output names the same place.

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/grid/GridWriter.h"
#include "platform/engine/process/OutputPath.h"
#include "platform/objects/LockManager.h"
#include "tests/platform/engine/EngineLineTest.h"
#include "tests/support/DatasetFixtures.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using ostrel::LockManager;

// real/sub is a folder, link leads to it; file.txt is a file and dangling a
// link to nothing.
class OutputPathTest : public testing::EngineLineTest {
protected:
    // The target of dangling is never created; a symlink can be made without one.
    OutputPathTest() {
        fs::create_directories(dir_ / "real" / "sub");
        fs::create_directory_symlink(dir_ / "real" / "sub", dir_ / "link");
        fs::create_symlink(dir_ / "none", dir_ / "dangling");
        std::ofstream(dir_ / "file.txt") << "text";
    }
    // The temp folder as the system names it.
    fs::path Real(const std::string& rest) const { return fs::canonical(dir_.Path()) / rest; }
    // The rest is appended as plain text, so dot segments and a trailing separator reach the code
    // under test unchanged.
    std::string Named(const std::string& rest) const { return (dir_.Path() / "").string() + rest; }

    // The lock is a hidden file in the output's own folder: real/o is locked by real/.o.lock.
    static fs::path LockFileBeside(const fs::path& output) {
        return output.parent_path() / ("." + output.filename().string() + ".lock");
    }
    static std::string RefusalOf(const std::string& output) {
        try {
            ResolveNewOutput(output);
        } catch (const EngineError& e) {
            return e.what();
        }
        // Returned when nothing is raised, so that a failed expectation prints a readable word
        // instead of an empty message.
        return "accepted";
    }
};

// In link/../o the link is followed first, to real/sub, and its parent is real, so the output is
// real/o. Dropping "link/.." as text would give o in the temp folder instead, and the lock could
// then guard a different place from the one written.
TEST_F(OutputPathTest, TheEngineAndTheLockManagerResolveAnOutputToOnePlace) {
    const struct {
        const char* name;
        std::string output;
        fs::path resolved;
    } cases[] = {
        {"a plain name", Named("o"), Real("o")},
        {"up from a link", Named("link/../o"), Real("real/o")},
        {"into a link", Named("link/o"), Real("real/sub/o")},
        {"dot segments", Named("real/./sub/../o"), Real("real/o")},
        {"a trailing separator", Named("real/o/"), Real("real/o")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolveNewOutput(c.output), c.resolved) << c.name;
        EXPECT_EQ(LockManager::LockFileOf(c.output), LockFileBeside(c.resolved)) << c.name;
        // Three of the cases lead to real/o and share the lock file real/.o.lock. Each case has
        // its own manager, which is gone before the next one asks for the lock.
        LockManager locks;
        EXPECT_TRUE(locks.SetLock(c.output, LockManager::kWrite)) << c.name << ": " << locks.LastFailure();
        EXPECT_TRUE(fs::is_regular_file(LockFileBeside(c.resolved))) << c.name;
    }
}

// Shortened as text, nosuch/../o would be a valid name in the temp folder, but the system cannot
// go up from a folder that is not there. The dangling link must count as existing although its
// target does not, so the check has to look at the link itself and not only at what it leads to.
TEST_F(OutputPathTest, AnOutputWithoutAFolderOrAlreadyThereIsRefused) {
    const struct {
        const char* name;
        std::string output;
        const char* says;
    } cases[] = {
        {"up from a missing folder", Named("nosuch/../o"), "does not exist"},
        {"below a file", Named("file.txt/o"), "does not exist"},
        {"up from a missing folder to a folder", Named("nosuch/.."), "does not exist"},
        {"an existing folder", Named("link"), "already exists"},
        {"a dangling link", Named("dangling"), "already exists"},
        {"a folder named by ..", Named("real/sub/.."), "already exists"},
        {"the root", "/", "already exists"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(RefusalOf(c.output).find(c.says), std::string::npos) << c.name << ": " << RefusalOf(c.output);
    }
    // The lock of an output in a missing folder is refused too, rather than
    // taken for a place the engine will not write.
    LockManager locks;
    EXPECT_FALSE(locks.SetLock(Named("nosuch/../o"), LockManager::kWrite));
    EXPECT_NE(locks.LastFailure().find("does not exist"), std::string::npos) << locks.LastFailure();
    // This is where the lock would be if the path had been shortened as text.
    EXPECT_FALSE(fs::exists(Real(".o.lock")));
}

TEST_F(OutputPathTest, ARunWritesWhereTheLinkLeads) {
    grid::GridSpec spec;
    // 40 by 40 cells of 30 metres make a square of 1200 metres, whose upper left corner is given
    // in the UTM metres that togeo.prj names as its input.
    spec.columns = spec.rows = 40;
    spec.cellSize = 30;
    spec.left = 400000;
    spec.top = 4500000;
    {
        grid::GridWriter writer(dir_ / "dem", spec);
        const std::vector<float> row(40, 3.5f);
        // Each call hands over one row, and all 40 must be written before Finish. The block then
        // ends the writer before the run reads the grid.
        for (int r = 0; r < spec.rows; ++r) writer.WriteRows(1, row.data());
        writer.Finish();
    }
    const std::string prj = Write("togeo.prj", "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                                               "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n");
    const std::string dem = (dir_ / "dem").string();
    ASSERT_EQ(Run("Project Grid " + dem + " " + Named("link/../o") + " " + prj), 0) << Lines();
    // Opened through the resolved path, not the one given to the tool, so the test sees where the
    // data really is. The raw pointer has to be closed by hand.
    GDALDataset* written = GDALDataset::Open(Real("real/o").c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
    ASSERT_NE(written, nullptr) << "GDAL cannot open the output where the link leads";
    EXPECT_GT(written->GetRasterXSize(), 0);
    GDALClose(written);
    // The place a textual shortening of link/../o would have chosen must stay empty.
    EXPECT_FALSE(fs::exists(dir_ / "o")) << "written beside the link";
    EXPECT_NE(Lines().find("projected to " + Real("real/o").string()), std::string::npos) << Lines();

    EXPECT_NE(Run("Project Grid " + dem + " " + Named("nosuch/../o2") + " " + prj), 0);
    EXPECT_NE(Lines().find("does not exist"), std::string::npos) << Lines();
    // The refused run must not fall back to the shortened path either.
    EXPECT_FALSE(fs::exists(dir_ / "o2"));
}

// Every file under the folder with its size.
std::map<fs::path, std::uintmax_t> FilesUnder(const fs::path& folder) {
    std::map<fs::path, std::uintmax_t> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are listed with size 0, so even an empty folder left behind makes two listings
        // differ. As a map is sorted by path, the order in which the iterator visits the entries
        // does not matter.
        files[entry.path()] = entry.is_regular_file() ? entry.file_size() : 0;
    }
    return files;
}

// A workspace with a line coverage and an integer grid, whose projection
// (Nearest) registers a value table in info/: the names the tool refuses
// for a dataset are refused for a grid as for a coverage, before anything
// is made or registered.
TEST_F(OutputPathTest, ANameNoDatasetCanHaveIsRefusedBeforeAnythingIsMade) {
    const fs::path workspace = dir_ / "ws";
    fs::copy(quarnet::testing::SampleData() / "cov_lines", workspace, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(workspace)) {
        // The copy takes over the permissions of the samples. If those are read-only, the runs
        // below could not register tables or add datasets in the workspace.
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    {
        grid::GridSpec spec{40, 40, 30, 400000, 4500000, grid::CellType::Integer};
        grid::GridWriter writer(workspace / "cats", spec);
        std::vector<std::int32_t> row(40);
        for (int r = 0; r < spec.rows; ++r) {
            // Integer division makes blocks of 8 by 8 cells with the values 0, 1 and 2. Row 8,
            // column 17 gives (1 + 2) % 3 = 0.
            for (int c = 0; c < spec.columns; ++c) row[static_cast<std::size_t>(c)] = (r / 8 + c / 8) % 3;
            writer.WriteRows(1, row.data());
        }
        writer.Finish();
    }
    const std::string prj = Write("geo.prj", "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD27\nPARAMETERS\n"
                                             "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD27\nPARAMETERS\nEND\n");
    // Taken after the grid is written and before the first run, so any later difference comes from
    // the tool.
    const std::map<fs::path, std::uintmax_t> before = FilesUnder(workspace);
    const struct {
        const char* kind;
        fs::path input;
        const char* says;
    } kinds[] = {{"Grid", workspace / "cats", "cannot name a grid"}, {"Cover", workspace / "lines", "cannot name a coverage"}};
    // Each name breaks a rule: a leading dot or digit, a dot or dollar sign inside, or too many
    // characters. The long ones have 25 and 14 letters; the names accepted below have 13, which
    // pins the limit from both sides.
    const char* refused[] = {".hidg", ".lines", "abcdefghijklmnopqrstuvwxy", "abcdefghijklmn", "1lines", "li.nes", "li$nes"};
    for (const auto& kind : kinds) {
        for (const char* name : refused) {
            const std::string line = std::string("Project ") + kind.kind + " " + kind.input.string() + " " +
                                     (workspace / name).string() + " " + prj;
            EXPECT_NE(Run(line), 0) << line;
            EXPECT_NE(Lines().find(kind.says), std::string::npos) << line << "\n" << Lines();
            // Compared after each run, so a leftover is reported with the line that made it.
            EXPECT_EQ(FilesUnder(workspace), before) << line << ": nothing made, nothing registered";
        }
    }
    // These names show what stays allowed: capitals, a leading underscore, and digits and hyphens
    // after the first character.
    for (const auto& [kind, name] : {std::pair{"Grid", "Cats_2-abcdef"}, std::pair{"Cover", "_lines-2abcde"}}) {
        // kind is a plain character pointer here, and comparing it with a std::string compares the
        // text rather than the addresses.
        const fs::path input = kind == std::string("Grid") ? workspace / "cats" : workspace / "lines";
        const std::string line =
            std::string("Project ") + kind + " " + input.string() + " " + (workspace / name).string() + " " + prj;
        EXPECT_EQ(Run(line), 0) << line << "\n" << Lines();
        EXPECT_TRUE(fs::is_directory(workspace / name)) << line;
    }
    // The sample workspace must already hold an arc.dir, since at() throws for a path that is not
    // in the first listing. The refused names left its size unchanged, so the growth comes from
    // the two accepted runs.
    EXPECT_GT(fs::file_size(workspace / "info" / "arc.dir"), before.at(workspace / "info" / "arc.dir"))
        << "the tables of the names taken are registered";
}

}  // namespace
}  // namespace vel
