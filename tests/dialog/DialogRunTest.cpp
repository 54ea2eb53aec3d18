// The dialog from a catalog's grid to a projected grid, on the real engine.
#include <gtest/gtest.h>
#include <gdal_priv.h>

#include <algorithm>
#include <filesystem>

#include "dialog/QuarnetDialog.h"
#include "platform/engine/VelAutomationServer.h"
#include "platform/objects/Names.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/DatasetFixtures.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;

constexpr const char* kAlbersToGeographic =
    "INPUT\nPROJECTION ALBERS\nUNITS METERS\nDATUM NAD83\nSPHEROID GRS80\nPARAMETERS\n"
    "29 30 00 /* 1st standard parallel\n45 30 00 /* 2nd standard parallel\n-96 00 00 /* central meridian\n"
    "23 00 00 /* latitude of projection's origin\n0.0 /* false easting (meters)\n0.0 /* false northing (meters)\n"
    "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nSPHEROID GRS80\nPARAMETERS\nEND\n";

// The real engine, with every line it is sent kept.
class RecordingEngine final : public vel::VelAutomationServer {
public:
    int Command(vel::MessageList* messages, const std::string& line) override {
        lines.push_back(line);
        return engine_->Command(messages, line);
    }
    std::string GetVariable(const std::string& name) override { return engine_->GetVariable(name); }
    std::vector<std::string> lines;

private:
    std::shared_ptr<vel::VelAutomationServer> engine_ = vel::CreateVelAutomationServer();
};

class DialogRunTest : public ::testing::Test {
protected:
    DialogRunTest() {
        GDALAllRegister();
        std::filesystem::copy(SampleData() / "grid_elev_cm", workspace_, std::filesystem::copy_options::recursive);
        MakeFile(prj_, kAlbersToGeographic);
    }

    // The tool opened on the grid selected in the catalog.
    void OpenOnSelectedGrid() {
        bench_.dialog.PrePopulate(ostrel::NameList{std::make_shared<ostrel::DatasetName>(
            "elev_cm_clip2", ostrel::kRasterDataset,
            std::make_shared<ostrel::WorkspaceName>(workspace_.string(), "ostrelCore.RasterWorkspaceFactory"))});
        bench_.dialog.Show(0);
    }

    // What a user does after opening the tool on the grid.
    void FillFields() {
        FakeDialogView& view = bench_.view;
        view.Focus(C::txtPrjFile);
        view.Type(C::txtPrjFile, prj_.string());
        view.Focus(C::cmdGetPrjFile);
        view.Focus(C::optResamplingMethod0);
        view.SelectOption(1);
        view.Focus(C::txtCellSize);
        view.Type(C::txtCellSize, "0.0003");
        view.Focus(C::txtOutDataset);
        view.Type(C::txtOutDataset, output_.string());
        view.Focus(C::cmdGetOutDataset);
    }

    std::vector<std::string> SentAfterDescribe() const {
        std::vector<std::string> sent;
        for (const auto& line : engine_->lines) {
            if (line.rfind("&describe", 0) != 0) sent.push_back(line);
        }
        return sent;
    }

    std::shared_ptr<RecordingEngine> engine_ = std::make_shared<RecordingEngine>();
    DialogTestBench bench_{engine_};
    std::filesystem::path workspace_ = bench_.dir.Path() / "work";
    std::filesystem::path prj_ = bench_.dir.Path() / "togeo.prj";
    std::filesystem::path output_ = workspace_ / "elevgeo";
    std::string input_ = (workspace_ / "elev_cm_clip2").string();
};

// A grid typed into the input field: its options stay unset and reach the
// engine as "#".
TEST_F(DialogRunTest, ATypedGridIsProjectedWithItsOptionsUnset) {
    bench_.dialog.Show(0);
    FakeDialogView& view = bench_.view;
    view.Focus(C::txtInDataset);
    view.Type(C::txtInDataset, input_);
    view.Focus(C::cmdGetInDataset);
    EXPECT_EQ(view.Text(C::lblUnits0), "m");
    EXPECT_EQ(view.Text(C::txtCellSize), "<optional>");
    view.Focus(C::txtPrjFile);
    view.Type(C::txtPrjFile, prj_.string());
    view.Focus(C::txtOutDataset);
    view.Type(C::txtOutDataset, output_.string());
    view.Focus(C::cmdGetOutDataset);
    ASSERT_TRUE(bench_.boxes.Shown().empty()) << bench_.boxes.Last().text;
    bench_.dialog.OnClick(C::cmdOK);

    const std::vector<std::string> sent = SentAfterDescribe();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], "Project Grid " + input_ + " " + output_.string() + " " + prj_.string() + " Nearest # # #");
    EXPECT_TRUE(std::filesystem::exists(output_ / "w001001.adf"));
    EXPECT_TRUE(bench_.boxes.Shown().empty()) << bench_.boxes.Last().text;
    EXPECT_FALSE(bench_.dialog.IsLoaded());
}

TEST_F(DialogRunTest, OkProjectsTheGridAndClosesTheDialog) {
    OpenOnSelectedGrid();
    EXPECT_EQ(bench_.view.Text(C::lblUnits0), "m");
    FillFields();
    ASSERT_TRUE(bench_.boxes.Shown().empty()) << bench_.boxes.Last().text;
    bench_.dialog.OnClick(C::cmdOK);

    const std::vector<std::string> sent = SentAfterDescribe();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].rfind("Precision ", 0), 0u) << sent[0];
    EXPECT_EQ(sent[1], "Project Grid " + input_ + " " + output_.string() + " " + prj_.string() + " Bilinear 0.0003 # #");
    ASSERT_TRUE(std::filesystem::exists(output_ / "w001001.adf"));
    GDALDatasetUniquePtr grid(GDALDataset::Open(output_.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    ASSERT_TRUE(grid);
    EXPECT_GT(grid->GetRasterXSize(), 0);
    double transform[6];
    ASSERT_EQ(grid->GetGeoTransform(transform), CE_None);
    EXPECT_NEAR(transform[1], 0.0003, 1e-9);
    EXPECT_FALSE(bench_.dialog.IsLoaded());
    EXPECT_EQ(bench_.Setting("ToolCurrentlyRunning"), "0");
}

TEST_F(DialogRunTest, AFailedRunKeepsTheDialogOpenWithItsValues) {
    OpenOnSelectedGrid();
    FillFields();
    // The input goes after the checks passed it.
    std::filesystem::remove_all(workspace_ / "elev_cm_clip2");
    bench_.dialog.OnClick(C::cmdOK);
    EXPECT_TRUE(bench_.dialog.IsLoaded());
    EXPECT_EQ(bench_.Setting("ToolCurrentlyRunning"), "1");
    EXPECT_EQ(bench_.view.Text(C::txtOutDataset), output_.string());
    EXPECT_EQ(bench_.view.Text(C::txtPrjFile), prj_.string());
    EXPECT_EQ(bench_.view.Text(C::txtCellSize), "0.0003");
    EXPECT_EQ(bench_.view.SelectedOption(), 1);
    EXPECT_FALSE(std::filesystem::exists(output_));
    EXPECT_FALSE(bench_.boxes.Shown().empty()) << "the failure was reported";
}

}  // namespace
}  // namespace quarnet
