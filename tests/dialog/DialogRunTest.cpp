// The dialog from a catalog's grid to a projected grid, on the real engine.
#include <gtest/gtest.h>
#include <gdal_alg.h>
#include <gdal_priv.h>

#include <algorithm>
#include <filesystem>

#include "batch/BatchScriptWriter.h"
#include "dialog/QuarnetDialog.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/objects/Names.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/RunCommand.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;

// The projection file the runs use, from Albers in meters to geographic in decimal degrees. The
// output cell size of 0.0003 in these tests is therefore in degrees, while the input grid's units
// label shows "m".
constexpr const char* kAlbersToGeographic =
    "INPUT\nPROJECTION ALBERS\nUNITS METERS\nDATUM NAD83\nSPHEROID GRS80\nPARAMETERS\n"
    "29 30 00 /* 1st standard parallel\n45 30 00 /* 2nd standard parallel\n-96 00 00 /* central meridian\n"
    "23 00 00 /* latitude of projection's origin\n0.0 /* false easting (meters)\n0.0 /* false northing (meters)\n"
    "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nSPHEROID GRS80\nPARAMETERS\nEND\n";

// The real engine, with every line it is sent kept.
class RecordingEngine final : public vel::VelAutomationServer {
public:
    // The line is kept before it is passed on, so a command that fails is on record too. Variable
    // reads go through unrecorded.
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
    // The members below already hold their paths when this body runs. The tests work on a copy of
    // the sample grid, because they write into its workspace and one of them deletes the input.
    // GDAL's drivers must be registered before a test opens an output.
    DialogRunTest() {
        GDALAllRegister();
        std::filesystem::copy(SampleData() / "grid_elev_cm", workspace_, std::filesystem::copy_options::recursive);
        MakeFile(prj_, kAlbersToGeographic);
    }

    // The tool opened on the grid selected in the catalog.
    void OpenOnSelectedGrid() {
        // The selection is handed over before Show, so the dialog opens with the grid already in
        // place. The name holds only the grid's own part, and the workspace name supplies the
        // folder.
        bench_.dialog.PrePopulate(ostrel::NameList{std::make_shared<ostrel::DatasetName>(
            "elev_cm_clip2", ostrel::kRasterDataset,
            std::make_shared<ostrel::WorkspaceName>(workspace_.string(), "ostrelCore.RasterWorkspaceFactory"))});
        bench_.dialog.Show(0);
    }

    // What a user does after opening the tool on the grid.
    void FillFields() {
        // Text is typed only after its field has the focus, and the focus then moves to another
        // control, so each field is left as a user would leave it. The last move leaves the output
        // field before OK is clicked.
        FakeDialogView& view = bench_.view;
        view.Focus(C::txtPrjFile);
        view.Type(C::txtPrjFile, prj_.string());
        view.Focus(C::cmdGetPrjFile);
        view.Focus(C::optResamplingMethod0);
        // Option 1 is the one sent to the engine as "Bilinear".
        view.SelectOption(1);
        view.Focus(C::txtCellSize);
        view.Type(C::txtCellSize, "0.0003");
        view.Focus(C::txtOutDataset);
        view.Type(C::txtOutDataset, output_.string());
        view.Focus(C::cmdGetOutDataset);
    }

    // Drops each line that begins with "&describe", wherever it comes, and keeps the others in
    // order. What remains of a successful run is a Precision line and then the Project Grid line.
    std::vector<std::string> SentAfterDescribe() const {
        std::vector<std::string> sent;
        for (const auto& line : engine_->lines) {
            if (line.rfind("&describe", 0) != 0) sent.push_back(line);
        }
        return sent;
    }

    // Declared before bench_, which takes it, and the paths below come after bench_ because they
    // lie in its temporary folder.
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
    // Leaving the input field is what brings the grid's units and the "<optional>" hint the next
    // lines look for.
    view.Focus(C::cmdGetInDataset);
    EXPECT_EQ(view.Text(C::lblUnits0), "m");
    EXPECT_EQ(view.Text(C::txtCellSize), "<optional>");
    view.Focus(C::txtPrjFile);
    view.Type(C::txtPrjFile, prj_.string());
    view.Focus(C::txtOutDataset);
    view.Type(C::txtOutDataset, output_.string());
    view.Focus(C::cmdGetOutDataset);
    // A message box here would mean that a field was refused, so the test stops with its text
    // before it clicks OK.
    ASSERT_TRUE(bench_.boxes.Shown().empty()) << bench_.boxes.Last().text;
    bench_.dialog.OnClick(C::cmdOK);

    const std::vector<std::string> sent = SentAfterDescribe();
    ASSERT_EQ(sent.size(), 2u);
    // The hint "<optional>" must not reach the engine: the cell size it stands in is sent as "#",
    // like the two values after it.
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
    // Element 1 of a GDAL geotransform is the cell width, so this shows that the typed size
    // reached the written grid.
    EXPECT_NEAR(transform[1], 0.0003, 1e-9);
    EXPECT_FALSE(bench_.dialog.IsLoaded());
    // Closing after a good run also clears the running flag; the failed run in the next test
    // leaves it at "1".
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


// What GDAL reads of a projected grid: its shape, its place and its cells.
struct GridReadBack {
    int columns = 0, rows = 0;
    std::vector<double> transform;
    int checksum = 0;
    // Compares the transform's numbers exactly, with no tolerance, so equal means the same grid
    // and not a close one.
    bool operator==(const GridReadBack&) const = default;
};

GridReadBack ReadBack(const std::filesystem::path& grid) {
    GDALDatasetUniquePtr dataset(GDALDataset::Open(grid.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    // A grid that cannot be opened reads as 0 columns with an empty transform. Two such results
    // compare equal, so a caller has to check first that one side was really read.
    if (!dataset) return {};
    // The transform gets its six elements here because GetGeoTransform writes six numbers through
    // the bare pointer.
    GridReadBack read{dataset->GetRasterXSize(), dataset->GetRasterYSize(), std::vector<double>(6), 0};
    dataset->GetGeoTransform(read.transform.data());
    read.checksum = GDALChecksumImage(dataset->GetRasterBand(1), 0, 0, read.columns, read.rows);
    return read;
}

// A batch saved by the dialog as a script: vel runs it, quarnet run runs it,
// and the dialog runs its own batch; each time in the same workspace as it
// was before any run, each time with the same grids as the outcome.
TEST_F(DialogRunTest, AScriptSavedByTheDialogRunsAsTheDialogsOwnBatch) {
    namespace fs = std::filesystem;
    // The second input is a copy of the first, so the two outputs can differ only through the
    // options of their rows.
    fs::copy(workspace_ / "elev_cm_clip2", workspace_ / "elev2", fs::copy_options::recursive);
    // Kept outside the workspace, which restore deletes whole, and taken after elev2 was added so
    // that both inputs come back.
    const fs::path pristine = bench_.dir.Path() / "pristine";
    fs::copy(workspace_, pristine, fs::copy_options::recursive);
    const auto restore = [&] {
        fs::remove_all(workspace_);
        fs::copy(pristine, workspace_, fs::copy_options::recursive);
    };
    const auto outputs = [&] { return std::vector{ReadBack(workspace_ / "geo1"), ReadBack(workspace_ / "geo2")}; };

    const auto workspaceName = std::make_shared<ostrel::WorkspaceName>(workspace_.string(), "ostrelCore.RasterWorkspaceFactory");
    bench_.dialog.PrePopulate(ostrel::NameList{
        std::make_shared<ostrel::DatasetName>("elev_cm_clip2", ostrel::kRasterDataset, workspaceName),
        std::make_shared<ostrel::DatasetName>("elev2", ostrel::kRasterDataset, workspaceName)});
    bench_.dialog.Show(0);
    BatchGridModel& grid = bench_.dialog.Grid();
    // Two selected grids open the dialog in batch mode, with a row for each.
    ASSERT_TRUE(bench_.dialog.BatchMode());
    // Cells are addressed by column and then row, with rows counted from 1. Column 3 takes the
    // output and column 4 the projection file.
    for (int row = 1; row <= 2; ++row) {
        grid.UserMoveTo(3, row);
        grid.UserEditCell(3, row, (workspace_ / ("geo" + std::to_string(row))).string());
        grid.UserEditCell(4, row, prj_.string());
    }
    // Row 1 gets a cell size in column 6 and keeps its resampling method, while row 2 gets a
    // method in column 5 and no cell size.
    grid.UserEditCell(6, 1, "0.0003");
    grid.UserEditCell(5, 2, "Bilinear");
    ASSERT_TRUE(bench_.boxes.Shown().empty()) << bench_.boxes.Last().text;

    // Set before the save is requested, along with the path the script goes to. The script does
    // not exist yet, so appending has to create it.
    RememberedSaveOperation() = kAppendToScript;
    const fs::path script = bench_.dir.Path() / "batch.teq";
    bench_.files.path = script.string();
    grid.UserRequestSave();
    ASSERT_TRUE(fs::exists(script));

    const auto vel = RunCommand(std::string(QUARNET_BIN_DIR) + "/vel run " + ShellQuote(script.string()) + " 2>&1");
    ASSERT_EQ(vel.status, 0) << vel.output;
    const auto byVel = outputs();
    // Shows that the first output was really read, without which the comparisons with byVel below
    // could hold between unreadable grids.
    ASSERT_GT(byVel[0].columns, 0);
    EXPECT_NE(byVel[0], byVel[1]) << "the two rows' options differ";
    EXPECT_NEAR(byVel[0].transform[1], 0.0003, 1e-12);

    // The outputs of the last run go and the inputs come back, so the next run starts from the
    // same workspace and cannot pass on grids left from before.
    restore();
    // The run gets a registry folder of its own, apart from the one the open dialog uses, and an
    // empty standard input, so it cannot wait for an answer.
    const auto run = RunCommand("ZANDREL_REGISTRY_DIR=" + ShellQuote((bench_.dir.Path() / "cli-store").string()) + " " +
                                std::string(QUARNET_BIN_DIR) + "/quarnet run --script " + ShellQuote(script.string()) +
                                " </dev/null 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(outputs(), byVel);

    restore();
    // Saving the script left the dialog open with its two rows, and OK now runs those rows
    // directly.
    bench_.dialog.OnClick(ControlId::cmdOK);
    EXPECT_FALSE(bench_.dialog.IsLoaded()) << (bench_.boxes.Shown().empty() ? "" : bench_.boxes.Last().text);
    EXPECT_EQ(outputs(), byVel);
}

}  // namespace
}  // namespace quarnet
