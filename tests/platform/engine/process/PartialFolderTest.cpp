// The hidden folder an output is built in: flushed, then renamed into place
// only over nothing; removed by a signal handler's own removal; and cleared
// by a later run once the process that made it is gone.

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/grid/GridWriter.h"
#include "platform/engine/process/DiskSync.h"
#include "platform/engine/process/PartialFolder.h"
#include "platform/engine/process/PartialFolderRegistry.h"
#include "platform/engine/process/TreeRemoval.h"
#include "tests/support/TempDir.h"

// Runs PartialFolder, its registry and the signal-safe removal against real folders and real
// processes under a temporary root. A commit test writes a grid through the partial's folder
// handle, then calls CommitAs with a RecordingDiskSync, which logs each flush and can interfere in
// the middle of the commit. The sweep test lays out entries named for live and ended processes and
// then constructs a PartialFolder, since construction is what clears the old ones. The registry is
// reached through static calls, so its slots outlast a test unless they are dropped.
extern char** environ;

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::TempDir;

// Every flush, in order, and whether the output was in place by then; a
// hook may act at the first flush, as something else on the machine would.
class RecordingDiskSync : public DiskSync {
public:
    struct Step {
        fs::path path;
        bool outputInPlace;
    };
    // The output given here must be the one later passed to CommitAs, because each step is judged
    // by looking under it. Without a hook the class only records.
    explicit RecordingDiskSync(fs::path output, std::function<void(const fs::path&)> hook = {})
        : output_(std::move(output)), hook_(std::move(hook)) {}
    void Flush(int, const fs::path& path) const override {
        // Looks for a file of the grid rather than the output's name, so an empty folder or a
        // stray file put there by a hook does not count as the output being in place. The step is
        // stored before the hook runs, so a hook that throws still leaves it on record.
        flushes.push_back({path, fs::exists(output_ / "hdr.adf")});
        // The hook is taken out of the member before it is called, so it runs once even when it
        // throws.
        if (hook_) std::exchange(hook_, {})(path);
    }
    // Mutable because Flush is const in the interface but has to record.
    mutable std::vector<Step> flushes;

private:
    fs::path output_;
    mutable std::function<void(const fs::path&)> hook_;
};

// A small finished grid in the partial folder.
void WriteGrid(files::FolderHandle folder) {
    grid::GridSpec spec;
    spec.columns = spec.rows = 20;
    spec.cellSize = 10;
    spec.left = 1000;
    spec.top = 2000;
    grid::GridWriter writer(std::move(folder), spec);
    writer.SetProjectionText("Projection    UTM\n");
    const std::vector<float> row(20, 2.5f);
    // One row is handed over per call, so the buffer needs as many floats as the grid has columns,
    // 20 here.
    for (int r = 0; r < spec.rows; ++r) writer.WriteRows(1, row.data());
    writer.Finish();
}

// Lists one level only, hidden names included. A set makes comparisons independent of the order in
// which the folder is read.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// For output "dem" and process 123 this gives ".dem.partial-123". The sweep and registry tests
// build their entries with it, so it must match the engine's own naming.
std::string PartialName(const std::string& output, long pid) { return "." + output + ".partial-" + std::to_string(pid); }

class PartialFolderTest : public ::testing::Test {
protected:
    // Resolved through any links in the temporary path, because the tests compare paths as text
    // with those the engine reports.
    fs::path Root() const { return fs::canonical(dir_.Path()); }
    TempDir dir_;
};

TEST_F(PartialFolderTest, EveryFileAndTheFolderAreFlushedBeforeTheRenameAndTheParentAfter) {
    const fs::path output = Root() / "grid";
    RecordingDiskSync disk(output);
    {
        PartialFolder partial(output);
        WriteGrid(partial.Folder());
        partial.CommitAs(output, disk);
        const auto& flushes = disk.flushes;
        // One file, the partial folder and the parent make three. The assertion also protects the
        // unsigned size() - 2 used as an index below.
        ASSERT_GE(flushes.size(), 3u);
        std::set<std::string> files;
        // Leaves out the last two flushes: with six, i runs from 0 to 3, entry 4 is the partial
        // folder and entry 5 the parent. Writing i + 2 on the left avoids an unsigned subtraction.
        for (std::size_t i = 0; i + 2 < flushes.size(); ++i) {
            EXPECT_EQ(flushes[i].path.parent_path(), partial.Path()) << flushes[i].path;
            EXPECT_FALSE(flushes[i].outputInPlace) << flushes[i].path;
            files.insert(flushes[i].path.filename().string());
        }
        EXPECT_EQ(files, NamesIn(output)) << "every file of the grid, each once";
        EXPECT_EQ(flushes[flushes.size() - 2].path, partial.Path());
        EXPECT_FALSE(flushes[flushes.size() - 2].outputInPlace);
        // A rename changes the parent's entries, so the parent has to be flushed after it for the
        // new name to survive a crash.
        EXPECT_EQ(flushes.back().path, Root());
        EXPECT_TRUE(flushes.back().outputInPlace);
    }
    // GDAL has no drivers to open the grid with until they are registered.
    GDALAllRegister();
    GDALDataset* grid = GDALDataset::Open(output.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRasterXSize(), 20);
    GDALClose(grid);
}

// What stands at the output's name after a refused commit, and what was there before.
enum class AtOutput { Nothing, EmptyFolder, File };

TEST_F(PartialFolderTest, ACommitThatCannotCompleteLeavesTheOutputsNameAsItWasAndNoPartial) {
    const struct {
        const char* name;
        // Runs at the first flush, when the grid is written but not yet renamed. The empty folder
        // matters because a plain POSIX rename of a folder silently replaces an empty one.
        std::function<void(const fs::path& output)> meanwhile;
        AtOutput left;
        const char* says;
    } cases[] = {
        {"a file cannot be flushed", [](const fs::path&) { throw EngineError("cannot flush it: I/O error"); },
         AtOutput::Nothing, "I/O error"},
        {"an empty folder is made at the output's name", [](const fs::path& output) { fs::create_directory(output); },
         AtOutput::EmptyFolder, "was made at the output"},
        {"a file is made at the output's name", [](const fs::path& output) { std::ofstream(output) << "mine"; },
         AtOutput::File, "was made at the output"},
    };
    for (const auto& c : cases) {
        // The pointer difference is the case's index, giving out-0, out-1 and out-2, so what one
        // case leaves behind cannot stand in the way of the next.
        const fs::path output = Root() / (std::string("out-") + std::to_string(&c - cases));
        RecordingDiskSync disk(output, [&](const fs::path&) { c.meanwhile(output); });
        std::string failure;
        {
            // The inner scope ends the partial's life before the checks, so the search for
            // leftovers sees the root after its destructor has run.
            PartialFolder partial(output);
            WriteGrid(partial.Folder());
            try {
                partial.CommitAs(output, disk);
            } catch (const EngineError& e) {
                failure = e.what();
            }
        }
        // If the commit went through, failure would stay empty and this search would fail, so no
        // separate check that it threw is needed.
        EXPECT_NE(failure.find(output.string()), std::string::npos) << c.name << ": " << failure;
        EXPECT_NE(failure.find(c.says), std::string::npos) << c.name << ": " << failure;
        switch (c.left) {
            case AtOutput::Nothing: EXPECT_FALSE(fs::exists(output)) << c.name; break;
            case AtOutput::EmptyFolder:
                EXPECT_TRUE(fs::is_directory(output) && fs::is_empty(output)) << c.name;
                break;
            // The four bytes are "mine", as written by the hook.
            case AtOutput::File: EXPECT_EQ(fs::file_size(output), 4u) << c.name; break;
        }
        for (const auto& name : NamesIn(Root())) EXPECT_EQ(name.find(".partial-"), std::string::npos) << c.name;
    }
}

// Takes the strings by value because posix_spawn wants writable char pointers. They point into
// argv, which must not change until the call returns.
pid_t Spawn(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& arg : argv) args.push_back(arg.data());
    // The argument array has to end in a null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ), 0) << argv[0];
    return pid;
}

// A number no process has: a child's, once it has ended and been reaped.
long GonePid() {
    const pid_t child = Spawn({"/bin/true"});
    // An ended child keeps its process number until it is reaped, so without this wait the number
    // would still be in use.
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(PartialFolderTest, ANewOutputClearsTheFoldersOfRunsThatAreGoneWhateverTheirOutput) {
    const long gone = GonePid();
    const pid_t sleeper = Spawn({"/bin/sleep", "60"});  // alive, but runs no engine
    fs::create_directories(Root() / "elsewhere");
    // An entry is cleared when it is a folder, its name has the hidden partial form, and its
    // number belongs to no running engine. Each of the last four cases breaks one of these
    // conditions and must stay.
    const struct {
        const char* name;
        std::string entry;
        bool folder;
        bool cleared;
    } cases[] = {
        {"a gone run of another output", PartialName("dem", gone), true, true},
        {"a gone run of the same output", PartialName("new", gone), true, true},
        {"a number taken by a process without the engine", PartialName("slope", sleeper), true, true},
        {"a run of this engine process", PartialName("aspect", ::getpid()), true, false},
        {"not hidden", "dem.partial-" + std::to_string(gone), true, false},
        {"no number", ".dem.partial-x" + std::to_string(gone), true, false},
        {"a file of that name", PartialName("notes", gone), false, false},
    };
    for (const auto& c : cases) {
        if (c.folder) {
            fs::create_directory(Root() / c.entry);
            // With a file inside, the folder cannot go by a plain rmdir; its contents must be
            // removed first.
            std::ofstream(Root() / c.entry / "w001001.adf") << "cells";
        } else {
            std::ofstream(Root() / c.entry) << "text";
        }
    }
    // A link of a partial's name is not followed into what it names.
    fs::create_directory_symlink(Root() / "elsewhere", Root() / PartialName("linked", gone));
    std::ofstream(Root() / "elsewhere" / "keep.txt") << "mine";

    { PartialFolder partial(Root() / "new"); }
    // The sleeper has to live until the sweep is over, or its case would merely repeat that of a
    // gone run.
    kill(sleeper, SIGKILL);
    waitpid(sleeper, nullptr, 0);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(Root() / c.entry), !c.cleared) << c.name;
    EXPECT_TRUE(fs::exists(Root() / "elsewhere" / "keep.txt"));
}

// A tree with more entries than one read of the folder returns, nested
// folders and a link out of it.
void MakeTree(const fs::path& top, const fs::path& outside) {
    fs::create_directories(top / "a" / "b" / "c");
    for (int i = 0; i < 300; ++i) std::ofstream(top / ("tile" + std::to_string(i) + ".adf")) << i;
    std::ofstream(top / "a" / "b" / "c" / "deep.adf") << "deep";
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "mine";
    // The link sits below the top level, so the removal meets it while descending, not as the path
    // it was given.
    fs::create_directory_symlink(outside, top / "a" / "out");
}

TEST_F(PartialFolderTest, TheSignalSafeRemovalTakesATreeAndNothingALinkLeadsTo) {
    const fs::path top = Root() / "tree";
    MakeTree(top, Root() / "outside");
    EXPECT_TRUE(RemoveTreeSignalSafe(top.c_str()));
    // symlink_status looks at the name itself, so even a dangling link left there would count as
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(top)));
    EXPECT_TRUE(fs::exists(Root() / "outside" / "keep.txt"));
    EXPECT_TRUE(RemoveTreeSignalSafe(top.c_str())) << "nothing there is nothing left";
}

TEST_F(PartialFolderTest, TheRegistryRemovesOnlyRegisteredFoldersOfThisProcess) {
    const struct {
        const char* name;
        std::string folder;
        bool dropped;
        bool removed;
    } cases[] = {
        {"registered", PartialName("a", ::getpid()), false, true},
        {"dropped again", PartialName("b", ::getpid()), true, false},
        {"named for another process", PartialName("c", ::getpid() + 1), false, false},
        {"not a partial folder's name", "dem", false, false},
    };
    std::vector<int> slots;
    for (const auto& c : cases) {
        fs::create_directories(Root() / c.folder / "sub");
        std::ofstream(Root() / c.folder / "sub" / "w001001.adf") << "cells";
        // Names that must not be removed are still expected to get a slot, which leaves it to
        // RemoveAll to pass over another process's folder and one not named as a partial.
        slots.push_back(PartialFolderRegistry::Add(Root() / c.folder));
        ASSERT_NE(slots.back(), PartialFolderRegistry::kNone) << c.name;
        if (c.dropped) PartialFolderRegistry::Drop(slots.back());
    }
    PartialFolderRegistry::RemoveAll();
    // Gives the slots back so that later tests in this process do not find these folders
    // registered.
    for (int slot : slots) PartialFolderRegistry::Drop(slot);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(Root() / c.folder), !c.removed) << c.name;
}

}  // namespace
}  // namespace vel
