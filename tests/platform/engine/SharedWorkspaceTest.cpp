// Another user who can write the workspace a run writes into: whatever they
// put at the names the run uses while it goes on, the run writes only into
// what it made itself and puts nothing of theirs in place. Run as root, the
// other user being a child process that root turns into another user.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/coverage/CoverageWriter.h"
#include "platform/engine/info/InfoFolder.h"
#include "platform/engine/process/PartialFolder.h"
#include "tests/platform/engine/EngineLineTest.h"
#include "tests/platform/engine/GeneratedGrid.h"
#include "tests/support/OtherUser.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::OtherUser;

// Every file below folder with its bytes, links as their targets.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            contents[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            contents[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return contents;
}

// The other user renames what stands at name away (to moved) and puts a link to target there.
std::function<bool()> SwapForLink(const fs::path& name, const fs::path& moved, const fs::path& target) {
    return [=] {
        std::error_code ec;
        fs::rename(name, moved, ec);
        if (!ec) fs::create_directory_symlink(target, name, ec);
        return !ec;
    };
}

class SharedWorkspaceTest : public testing::EngineLineTest {
protected:
    void SetUp() override {
        if (!OtherUser::Possible()) GTEST_SKIP() << "acting as a second local user needs root";
        ::chmod(dir_.Path().c_str(), 0755);
        fs::create_directory(mine_);
        fs::create_directory(shared_);
        ::chmod(mine_.c_str(), 0700);
        ::chmod(shared_.c_str(), 0777);
    }

    // A grid of the victim's own, in a folder only the victim can write.
    fs::path KeptGrid() {
        return vel::testing::WriteGeneratedGrid(mine_ / "kept", {4, 3, 30, 400000, 4500000, grid::CellType::Float},
                                                [](int r, int c) { return static_cast<float>(r * 10 + c); }, {});
    }

    std::string Partial(const std::string& output) const {
        return (shared_ / ("." + output + ".partial-" + std::to_string(::getpid()))).string();
    }

    fs::path mine_ = dir_ / "mine";      // the victim's private folder
    fs::path shared_ = dir_ / "shared";  // a workspace everyone may write
};

TEST_F(SharedWorkspaceTest, AGridRunWhosePartialFolderIsSwappedForALinkWritesNothingThroughIt) {
    const fs::path kept = KeptGrid();
    const auto before = Contents(kept);
    const fs::path input = vel::testing::WriteGeneratedGrid(
        dir_ / "dem", {2000, 2000, 30, 400000, 4500000, grid::CellType::Float},
        [](int r, int c) { return static_cast<float>((r + c) % 97); }, {});
    const std::string prj = Write("togeo.prj", "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                                               "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n");
    OtherUser attacker(SwapForLink(Partial("out"), shared_ / "moved", kept));
    bool swapped = false;
    engine_.SetProgressSink([&](double fraction) {
        if (!swapped && fraction > 0 && fraction < 1) swapped = attacker.Run();
    });

    EXPECT_NE(Run("Project Grid " + input.string() + " " + (shared_ / "out").string() + " " + prj + " BILINEAR"), 0);
    ASSERT_TRUE(swapped) << "the other user could not swap the folder during the run\n" << Lines();
    EXPECT_NE(Lines().find("the folder " + Partial("out") + " in which the output"), std::string::npos) << Lines();
    EXPECT_EQ(Contents(kept), before) << "the victim's grid was written through the link";
    EXPECT_FALSE(fs::exists(fs::symlink_status(shared_ / "out"))) << "nothing is put in place";
    EXPECT_TRUE(fs::is_empty(shared_ / "moved")) << "what the run wrote went into its own folder, which it emptied";
}

TEST_F(SharedWorkspaceTest, ACoverageAndItsTablesAreWrittenOnlyIntoWhatTheRunMade) {
    const fs::path kept = KeptGrid();
    const auto before = Contents(kept);
    fs::create_directories(mine_ / "info");
    std::ofstream(mine_ / "info" / "arc.dir") << std::string(380, 'k');
    const auto infoBefore = Contents(mine_ / "info");
    const fs::path output = shared_ / "cov";
    {
        PartialFolder partial(output);
        coverage::CoverageWriter writer(partial.Folder(), coverage::Precision::Single);
        writer.WriteArc({1, 1, 0, 0, 0, 0, {{0, 0}, {1, 1}}});
        OtherUser attacker(SwapForLink(Partial("cov"), shared_ / "moved", kept));
        ASSERT_TRUE(attacker.Run());
        writer.WriteArc({2, 2, 0, 0, 0, 0, {{1, 1}, {2, 0}}});
        writer.SetProjectionText("Projection    UTM\n");
        writer.Finish();
        EXPECT_FALSE(fs::is_empty(shared_ / "moved")) << "the files went on into the folder the run made";
        try {
            partial.CommitAs(output);
            ADD_FAILURE() << "a swapped folder was committed";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(Partial("cov")), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Contents(kept), before);
    EXPECT_FALSE(fs::exists(fs::symlink_status(output)));
    EXPECT_TRUE(fs::is_empty(shared_ / "moved"));

    // The info folder: a link put at its name is not followed into the victim's own.
    OtherUser planter([&] {
        std::error_code ec;
        fs::create_directory_symlink(mine_ / "info", shared_ / "info", ec);
        return !ec;
    });
    ASSERT_TRUE(planter.Run());
    const info::ExternalTable table{"COV.BND", "../cov/bnd.adf", {{"XMIN", 4, info::FieldType::BinaryFloat, 12, 3}}, 1};
    try {
        info::InfoFolder(shared_).Register(std::vector<info::ExternalTable>{table});
        ADD_FAILURE() << "tables were registered through a link";
    } catch (const EngineError& e) {
        EXPECT_NE(std::string(e.what()).find((shared_ / "info").string() + " is a link"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Contents(mine_ / "info"), infoBefore);
}

}  // namespace
}  // namespace vel
