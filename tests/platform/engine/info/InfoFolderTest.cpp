/*
 * Registers value tables in the info folders of temporary workspaces and checks them both through
 * GDAL and by the bytes of arc.dir. MakeGrid writes a grid with its vat.adf, ValueTable describes
 * that file as an external table, Register enters it, and GDAL must then read back what CountsOf
 * counts from the same cells. Two tests fork: in one, two processes register side by side; in the
 * other, a process is killed inside its commit and the next registration has to settle what it
 * left. The last test holds the tables and folders that Register must refuse with an EngineError.
 */
#include "platform/engine/info/InfoFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/grid/GridWriter.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/GdalReadBack.h"
#include "tests/support/TempDir.h"

namespace vel::info {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::TempDir;
using quarnet::testing::ValueCounts;

using quarnet::testing::ReadValueTableWithGdal;

// ---------------------------------------------------------------- fixtures

// A one-row integer grid with its vat.adf, not yet registered anywhere.
fs::path MakeGrid(const fs::path& workspace, const std::string& name, const std::vector<std::int32_t>& cells) {
    const fs::path folder = workspace / name;
    // The grid is one row, as wide as the vector is long. KeepValueTable is called before the row
    // is written and Finish after it; the vat.adf that ValueTable points at comes from this
    // sequence.
    grid::GridWriter writer(folder, grid::GridSpec{static_cast<int>(cells.size()), 1, 1, 0, 1, grid::CellType::Integer});
    writer.KeepValueTable();
    writer.WriteRows(1, cells.data());
    writer.Finish();
    return folder;
}

// The value table a grid of these cells should have: {4, 4, 9} gives 4 twice and 9 once. A value
// seen for the first time starts from a count of zero.
ValueCounts CountsOf(const std::vector<std::int32_t>& cells) {
    ValueCounts counts;
    for (std::int32_t cell : cells) ++counts[cell];
    return counts;
}

// The lambda takes unsigned char because toupper is undefined for the negative values a plain char
// may hold.
std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Describes the vat.adf of dataGrid under the name of grid; two different names make a table that
// leads to another grid's data. The path is relative to the info folder, hence the "../" to reach
// the workspace. A record is two 4-byte integers, and rows counts records, that is distinct
// values, not cells: 2 for {4, 4, 9}.
ExternalTable ValueTable(const std::string& grid, const std::string& dataGrid, std::int32_t rows) {
    return {UpperCase(grid) + ".VAT",
            "../" + dataGrid + "/vat.adf",
            {{"VALUE", 4, FieldType::BinaryInteger, 10, -1}, {"COUNT", 4, FieldType::BinaryInteger, 10, -1}},
            rows};
}

// The usual case: the table of a grid leads to that grid's own vat.adf.
ExternalTable ValueTable(const std::string& grid, std::int32_t rows) { return ValueTable(grid, grid, rows); }

// Binary mode keeps every byte, so sizes and offsets can be compared. A file that cannot be opened
// gives an empty string, which fails the checks on size.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The copy takes over the permissions of the sample, which may be read-only, while Register has to
// write into it. The iterator visits what lies below the folder but not the folder itself, so that
// gets its permission separately.
void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(to)) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
}

// ---------------------------------------------------------------- registering

TEST(InfoFolderTest, TablesRegisteredInANewInfoFolderAreReadByGdal) {
    TempDir temp;
    const std::vector<std::int32_t> first = {4, 4, 9}, second = {-3, 70000, 70000, 70000};
    const fs::path a = MakeGrid(temp.Path(), "a", first);
    const fs::path b = MakeGrid(temp.Path(), "bgrid", second);
    EXPECT_EQ(ReadValueTableWithGdal(a), std::nullopt) << "no info folder yet";
    // Both grids hold two distinct values, so both tables have 2 rows, although the grids have 3
    // and 4 cells.
    const ExternalTable tables[] = {ValueTable("a", 2), ValueTable("bgrid", 2)};
    InfoFolder(temp.Path()).Register(tables);
    EXPECT_EQ(ReadValueTableWithGdal(a), CountsOf(first));
    EXPECT_EQ(ReadValueTableWithGdal(b), CountsOf(second));
    // The first tables of an empty arc.dir are numbered from 0.
    const std::string arcDir = ReadFile(temp / "info" / "arc.dir");
    // Each table takes one record of 380 bytes, in the order registered. The name of its files
    // starts at byte 32 and is padded with a blank to 8 characters, so the second table's name is
    // at 380 + 32 = 412.
    ASSERT_EQ(arcDir.size(), 2 * 380u);
    EXPECT_EQ(arcDir.substr(32, 8), "ARC0000 ");
    EXPECT_EQ(arcDir.substr(380 + 32, 8), "ARC0001 ");
}

TEST(InfoFolderTest, ASameNamedActiveTableIsReplacedNotShadowed) {
    TempDir temp;
    const std::vector<std::int32_t> old = {1, 1, 1}, current = {2, 5, 5};
    MakeGrid(temp.Path(), "old", old);
    const fs::path grid = MakeGrid(temp.Path(), "g", current);
    // G.VAT is made to lead to the grid "old", whose three equal cells need one row. The second
    // table gives arc.dir another record, so that replacing the first can be told from rewriting
    // the whole directory with one table.
    const ExternalTable stale[] = {ValueTable("g", "old", 1), ValueTable("other", "old", 1)};
    InfoFolder(temp.Path()).Register(stale);
    ASSERT_EQ(ReadValueTableWithGdal(grid), CountsOf(old)) << "the stale table is the one GDAL finds";

    // The same name again, now leading to the data of g itself, with the 2 distinct values of {2,
    // 5, 5}. A record appended for it would make arc.dir 3 * 380 bytes long.
    const ExternalTable fresh[] = {ValueTable("g", 2)};
    InfoFolder(temp.Path()).Register(fresh);
    EXPECT_EQ(ReadValueTableWithGdal(grid), CountsOf(current));
    EXPECT_EQ(ReadFile(temp / "info" / "arc.dir").size(), 2 * 380u) << "the record was reused in place";

    // No table to register, only a name to retire. The name is given as the table's, in capitals
    // and with .VAT, not as the grid's.
    InfoFolder(temp.Path()).Register({}, {"G.VAT"});
    EXPECT_EQ(ReadValueTableWithGdal(grid), std::nullopt) << "a retired table is no longer found";
}

// A real workspace's info folder: the sample's own tables stay, and its grid's
// value table is replaced by the new one.
TEST(InfoFolderTest, RegisteringIntoTheSampleWorkspaceKeepsItsOtherTables) {
    TempDir temp;
    CopyFolder(quarnet::testing::SampleData() / "grid_teststa", temp / "ws");
    const fs::path sample = temp / "ws" / "teststa";
    // Read before anything is registered, to compare with afterwards. The dereference relies on
    // the sample grid having a value table that GDAL finds.
    const ValueCounts original = *ReadValueTableWithGdal(sample);
    const std::vector<std::int32_t> cells = {7, 8, 8};
    const fs::path grid = MakeGrid(temp / "ws", "second", cells);
    const ExternalTable tables[] = {ValueTable("second", 2)};
    InfoFolder(temp / "ws").Register(tables);
    EXPECT_EQ(ReadValueTableWithGdal(grid), CountsOf(cells));
    EXPECT_EQ(ReadValueTableWithGdal(sample), original);
    // Numbered after the sample's ARC0000 to ARC0002.
    EXPECT_EQ(ReadFile(temp / "ws" / "info" / "arc.dir").substr(3 * 380 + 32, 8), "ARC0003 ");
    // The file on disk has its name in lower case, while arc.dir stores the same name in capitals.
    EXPECT_TRUE(fs::exists(temp / "ws" / "info" / "arc0003.nit"));
}

// Two processes register tables in one workspace at the same moment, table by
// table; every table of both must end up readable.
TEST(InfoFolderTest, TwoProcessesRegisteringAtOnceBothEndUpReadable) {
    constexpr int kGridsEach = 25;
    TempDir temp;
    std::vector<std::vector<std::string>> names(2);
    std::map<std::string, ValueCounts> expected;
    // All grids are written before the first fork, so the children do nothing but register and
    // compete for the info folder alone. The expected counts are needed only by the parent.
    for (int process = 0; process < 2; ++process) {
        for (int i = 0; i < kGridsEach; ++i) {
            const std::string name = "p" + std::to_string(process) + "g" + std::to_string(i);
            const std::vector<std::int32_t> cells = {process, i, i, 1000 + i};
            MakeGrid(temp.Path(), name, cells);
            names[process].push_back(name);
            expected[name] = CountsOf(cells);
        }
    }
    // The pipe serves as a starting signal. Nothing is ever written to it: a child's read returns
    // 0 once no process holds the write end open any more.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int process = 0; process < 2; ++process) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child inherited the write end too. If it kept its copy open, its own read would
            // never see the end of the pipe.
            close(start[1]);
            char go = 0;
            if (read(start[0], &go, 1) != 0) _exit(3);  // both start when the pipe closes
            try {
                // One Register call for each table, not one for all 25, gives the two processes
                // many commits that can collide.
                for (const std::string& name : names[process]) {
                    const ExternalTable table[] = {ValueTable(name, 3)};
                    InfoFolder(temp.Path()).Register(table);
                }
            } catch (...) {
                // The child must leave by _exit on every path. A return or an escaping exception
                // would run the destructor of its copy of temp, and with it the rest of the test
                // program, while the parent still uses the folder.
                _exit(2);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    close(start[0]);
    // This closes the last write end and starts both children. It has to come before waitpid, or
    // the parent would wait for children that wait for it.
    close(start[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Status 2 means that a registration threw, 3 that the wait on the pipe did not end as
        // planned.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    for (const auto& [name, counts] : expected) EXPECT_EQ(ReadValueTableWithGdal(temp / name), counts) << name;
    // 2 * 25 records of 380 bytes make 19000. A record that was lost or entered twice would change
    // the size even if GDAL found every table.
    EXPECT_EQ(ReadFile(temp / "info" / "arc.dir").size(), 2 * kGridsEach * 380u);
}

// ---------------------------------------------------------------- killed in the commit

// The hidden files of an info folder: what a commit writes before it is done.
std::vector<std::string> HiddenIn(const fs::path& info) {
    // The order is whatever the directory gives, so callers compare with an empty list only. A
    // missing folder throws.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(info)) {
        if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename().string());
    }
    return names;
}

// A child process registers the grid's value table and is killed inside the
// commit: once its grid, built as a hidden folder, is renamed into place, or
// just before. The next registration in that workspace must leave the grid
// and its table together, or neither, and no file of the killed run.
TEST(InfoFolderTest, ARegistrationKilledInItsCommitIsSettledByTheNextOne) {
    const struct {
        const char* name;
        bool renamedBeforeTheKill;
    } cases[] = {{"killed after its dataset was put in place", true}, {"killed before", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        const std::vector<std::int32_t> cells = {3, 3, 8};
        // The hidden folder lies in the workspace, not in info/, so HiddenIn does not see it when
        // the kill comes before the rename.
        const fs::path built = MakeGrid(temp.Path(), ".g.partial", cells);
        MakeGrid(temp.Path(), "other", {1});
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                const ExternalTable table[] = {ValueTable("g", 2)};
                // Register runs this function inside its commit. The table's path is ../g/vat.adf,
                // which exists only once the rename has been done, so the two cases stop the
                // commit on either side of that moment.
                InfoFolder(temp.Path()).Register(table, {}, [&] {
                    if (c.renamedBeforeTheKill) fs::rename(built, temp / "g");
                    ::kill(::getpid(), SIGKILL);  // no handler, no deferral holds it back
                });
            } catch (...) {
            }
            // Reached only if the kill did not happen, because Register threw or never ran the
            // function. The normal exit then fails the WIFSIGNALED check in the parent.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // Without leftovers the next registration would have nothing to settle, and the checks
        // below would pass for no reason.
        ASSERT_FALSE(HiddenIn(temp / "info").empty()) << "the kill leaves the commit's files";

        // The table registered next has nothing to do with the killed one: any registration in the
        // workspace has to settle the leftovers, not just one of the same name.
        const ExternalTable next[] = {ValueTable("other", 1)};
        InfoFolder(temp.Path()).Register(next);
        EXPECT_EQ(HiddenIn(temp / "info"), std::vector<std::string>());
        EXPECT_EQ(ReadValueTableWithGdal(temp / "other"), CountsOf({1}));
        if (c.renamedBeforeTheKill) {
            EXPECT_EQ(ReadValueTableWithGdal(temp / "g"), CountsOf(cells)) << "the grid and its table, together";
        } else {
            EXPECT_EQ(ReadFile(temp / "info" / "arc.dir").size(), 380u) << "only the other grid's table";
            std::vector<std::string> files;
            for (const auto& entry : fs::directory_iterator(temp / "info")) files.push_back(entry.path().filename());
            // A directory is listed in no particular order, so the names are sorted before they
            // are compared.
            std::sort(files.begin(), files.end());
            EXPECT_EQ(files, (std::vector<std::string>{"arc.dir", "arc0000.dat", "arc0000.nit"}))
                << "the killed run's table files are gone, and their number is free again";
        }
    }
}

// ---------------------------------------------------------------- refusals

TEST(InfoFolderTest, TablesThatDoNotFitAndUnsafeFoldersAreRefused) {
    // A table that fits. Each case below changes one thing about it or about the folder, so a
    // refusal can be put down to that change.
    const ExternalTable good = ValueTable("g", 1);
    auto with = [&](const std::function<void(ExternalTable&)>& change) {
        ExternalTable table = good;
        change(table);
        return table;
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path& workspace)> prepare;
        ExternalTable table;
    };
    // The lengths lie one past their limits: 29 + 4 characters make a table name of 33, "../" and
    // 78 more a path of 81, and a field name has 17. An empty prepare leaves the workspace as it
    // is, and the cases about the folder use the unchanged table.
    const Case cases[] = {
        {"name over 32 characters", {}, with([](ExternalTable& t) { t.name = std::string(29, 'N') + ".VAT"; })},
        {"lower-case name", {}, with([](ExternalTable& t) { t.name = "g.vat"; })},
        {"name with a blank", {}, with([](ExternalTable& t) { t.name = "MY GRID.VAT"; })},
        {"data path over 80 characters", {}, with([](ExternalTable& t) { t.dataPath = "../" + std::string(78, 'p'); })},
        {"no fields", {}, with([](ExternalTable& t) { t.fields.clear(); })},
        {"3-byte binary integer", {}, with([](ExternalTable& t) { t.fields[0].size = 3; })},
        {"field name over 16 characters", {}, with([](ExternalTable& t) { t.fields[1].name = std::string(17, 'F'); })},
        {"info is a file", [](const fs::path& ws) { std::ofstream(ws / "info") << "not a folder"; }, good},
        {"arc.dir is a symbolic link",
         [](const fs::path& ws) {
             fs::create_directory(ws / "info");
             std::ofstream(ws / "elsewhere") << "keep";
             fs::create_symlink(ws / "elsewhere", ws / "info" / "arc.dir");
         },
         good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir temp;
        if (c.prepare) c.prepare(temp.Path());
        const ExternalTable tables[] = {c.table};
        EXPECT_THROW(InfoFolder(temp.Path()).Register(tables), EngineError);
        // Only the case with the link makes this file. Its text must be unchanged, which shows
        // that the refusal came before anything was written through the link.
        if (fs::exists(temp / "elsewhere")) EXPECT_EQ(ReadFile(temp / "elsewhere"), "keep");
    }
}

}  // namespace
}  // namespace vel::info
