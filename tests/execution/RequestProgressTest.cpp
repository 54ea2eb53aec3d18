// A single long request on the real engine moves the progress window's bar
// while it runs, not only at its end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "execution/ProgressWindow.h"
#include "execution/RequestRunner.h"
#include "execution/RunResultReporter.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/engine/grid/GridWriter.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/ExecutionFakes.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
namespace fs = std::filesystem;

// A size x size float grid of 30 m cells in UTM, a value a row: cheap to make.
void MakeGrid(const fs::path& folder, int size) {
    vel::grid::GridWriter writer(folder, {size, size, 30, 300000, 4700000, vel::grid::CellType::Float});
    // One band of 64 rows is filled and written over and over, so a grid 16000 cells wide needs
    // 1,024,000 floats in memory instead of 256 million.
    std::vector<float> rows(static_cast<std::size_t>(size) * 64);
    for (int top = 0; top < size; top += 64) {
        // The last band may be shorter: a size of 100 gives bands of 64 and 36 rows, while 16000
        // divides into 250 full ones.
        const int count = std::min(64, size - top);
        for (int r = 0; r < count; ++r) {
            const auto row = rows.begin() + static_cast<std::ptrdiff_t>(r) * size;
            std::fill_n(row, size, static_cast<float>((top + r) % 101));
        }
        writer.WriteRows(count, rows.data());
    }
    writer.Finish();
}

class RequestProgressTest : public ::testing::Test {
protected:
    // A run on the local engine depends on SourceDir naming a folder that exists, so the temporary
    // folder stands in for the installation before any test body starts.
    RequestProgressTest() {
        const std::string install = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel\\Korvane\\Workstation\\8.0";
        host_.store.CreateKeyPath(install);
        host_.store.SetValue(install, "SourceDir", dir_.Path().string());
    }

    // Members are built in this order and hold references to earlier ones: host_ needs dir_, and
    // progress_ and reporter_ need the settings of host_. Reordering them would hand out
    // references to objects not yet built.
    TempDir dir_;
    TestHost host_{dir_ / "registry", "9"};
    RecordingMessageBoxService boxes_;
    FakeProgress progressView_;
    ProgressWindow progress_{progressView_, host_.settings};
    FakeOutput outputView_;
    FakePointer pointer_;
    RunResultReporter reporter_{boxes_, outputView_, pointer_, host_.settings};
};

TEST_F(RequestProgressTest, TheBarMovesAtLeastTenTimesDuringOne16000By16000Request) {
    const fs::path input = dir_ / "big";
    MakeGrid(input, 16000);
    const fs::path prj = dir_ / "togeo.prj";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine reads it.
    std::ofstream(prj) << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                          "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
    const auto engine = vel::CreateVelAutomationServer();
    vel::MessageList messages;
    RequestRunner runner(RunServices{boxes_, progress_, reporter_, host_.settings, host_.registry, host_.numbers,
                                     nullptr, nullptr, nullptr, ""});
    std::string title = "Quarnet";
    const int result = runner.RunRequests(
        "Project", *engine, messages,
        {"Grid " + input.string() + " " + (dir_ / "geo").string() + " " + prj.string() + " NEAREST"}, title, nullptr,
        {}, 0, 0);
    ASSERT_EQ(result, kRunSucceeded) << [&] {
        std::string lines;
        for (const auto& line : runner.OutputLines()) lines += line + "\n";
        return lines;
    }();
    // Keeps only positions that pass the last one kept. Positions 0, 1, 1, 3 leave the moves 1 and
    // 3; a 2 after them would not be added and would fail the check below.
    std::vector<int> moves;
    for (int position : progressView_.positions) {
        if (position > (moves.empty() ? 0 : moves.back())) moves.push_back(position);
        EXPECT_GE(position, moves.empty() ? 0 : moves.back()) << "the bar never goes back";
    }
    // A bar that moved only at the end of the request would leave a single move here, the jump to
    // 100.
    EXPECT_GE(moves.size(), 10u);
    EXPECT_EQ(progressView_.positions.back(), 100);
    EXPECT_TRUE(progressView_.barVisible);
}

}  // namespace
}  // namespace quarnet
