/*
 * Checks what pressing OK does: which lines reach the engine, which messages appear and whether
 * the dialog stays open. The fixture opens the dialog on one dataset in a temporary folder, fills
 * in a projection file and an output, and lets a test change single fields before the click.
 * Typing marks a field for a check that runs when the focus leaves it, so a test that types and
 * then clicks OK leaves that check for OK to run. A derived fixture takes the same path with a
 * decimal comma.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "dialog/QuarnetDialog.h"
#include "platform/objects/Names.h"
#include "resources/ResourceLibrary.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/DatasetFixtures.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;

// The sample projection file, copied where the run may lock it.
std::string CopyOfAlbersPrj(const std::filesystem::path& folder) {
    const auto copy = folder / "albers.prj";
    // copy_file without options throws when the target exists, so this can run only once for a
    // given folder.
    std::filesystem::copy_file(std::string(QUARNET_FIXTURES_DIR) + "/projection/albers.prj", copy);
    return copy.string();
}

// OK on a dialog opened on one dataset, with an engine that records its lines.
class QuarnetDialogOkTest : public ::testing::Test {
protected:
    explicit QuarnetDialogOkTest(NumberLocale locale = NumberLocale::WithSeparator('.')) : bench_(nullptr, locale) {}

    std::filesystem::path Data() const { return bench_.dir.Path() / "data"; }

    void OpenOn(const std::filesystem::path& dataset, bool grid) {
        // The dataset path is split in two: data/elev gives a workspace at data and a dataset
        // named elev. The flag has to pick both the factory and the dataset type, because the
        // dialog is told the kind of input through these names.
        const auto workspace = std::make_shared<ostrel::WorkspaceName>(
            dataset.parent_path().string(), grid ? "ostrelCore.RasterWorkspaceFactory" : ostrel::kCoverageWorkspaceFactory);
        bench_.dialog.PrePopulate(ostrel::NameList{std::make_shared<ostrel::DatasetName>(
            dataset.filename().string(), grid ? ostrel::kRasterDataset : ostrel::kFeatureDataset, workspace)});
        bench_.dialog.Show(0);
    }
    void OpenOnGrid() { OpenOn(MakeGrid(Data(), "elev"), true); }

    // The fields as a user fills them, leaving each by Tab.
    void Fill(const std::string& output) { Fill(output, kPrj); }
    void Fill(const std::string& output, const std::string& prj) {
        // The focus moves are part of the input. Going on to the output field leaves the
        // projection file, and going on to the button leaves the output, so both checks have run
        // before a test clicks OK.
        view_.Focus(C::txtPrjFile);
        view_.Type(C::txtPrjFile, prj);
        view_.Focus(C::txtOutDataset);
        view_.Type(C::txtOutDataset, output);
        view_.Focus(C::cmdGetOutDataset);
    }

    std::vector<std::string> ProjectLines() const {
        std::vector<std::string> lines;
        for (const auto& line : bench_.fakeEngine->lines) {
            // rfind with position 0 is a prefix test and respects case, which drops the Precision
            // and &describe lines that the engine records as well.
            if (line.rfind("Project", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    DialogTestBench bench_;
    // Built from bench_.dir, so it has to stay declared after bench_; members are initialised in
    // the order of their declaration.
    const std::string kPrj = CopyOfAlbersPrj(bench_.dir.Path());
    FakeDialogView& view_ = bench_.view;
    QuarnetDialog& dialog_ = bench_.dialog;
};

TEST_F(QuarnetDialogOkTest, AGridRequestCarriesItsOptionsOrHashes) {
    OpenOnGrid();
    Fill((Data() / "elevgeo").string());
    // Option 1 becomes the word Bilinear. The two register fields are left alone, so each is sent
    // as a hash: "Bilinear 30 # #".
    view_.SelectOption(1);
    view_.Type(C::txtCellSize, "30");
    dialog_.OnClick(C::cmdOK);
    const std::string in = (Data() / "elev").string(), out = (Data() / "elevgeo").string();
    EXPECT_EQ(ProjectLines(), std::vector<std::string>{"Project Grid " + in + " " + out + " " + kPrj + " Bilinear 30 # #"});
    const auto& lines = bench_.fakeEngine->lines;
    const auto project = std::find(lines.begin(), lines.end(), ProjectLines().front());
    // With the Project line in first place std::prev would step before the beginning, so this has
    // to end the test and not just record a failure.
    ASSERT_NE(project, lines.begin());
    EXPECT_EQ(std::prev(project)->rfind("Precision ", 0), 0u) << "the precision line comes right before";
    EXPECT_FALSE(dialog_.IsLoaded()) << "success closes the dialog";
    EXPECT_EQ(bench_.Setting("ToolCurrentlyRunning"), "0");
}

TEST_F(QuarnetDialogOkTest, ACoverageRequestIsCutToFourWords) {
    OpenOn(MakeCoverage(Data(), "roads"), false);
    Fill((Data() / "roadsgeo").string());
    // Whatever the grid option cells hold, a coverage sends none of them.
    dialog_.Grid().SetActiveRowValue("Cubic", 5);
    // Columns 5 and 6 hold the resampling method and the cell size.
    dialog_.Grid().SetActiveRowValue("30", 6);
    dialog_.OnClick(C::cmdOK);
    // The request ends after type, input, output and projection file. Two spaces stand between
    // Project and Cover, where a grid request has one, and the comparison is exact.
    EXPECT_EQ(ProjectLines(), std::vector<std::string>{"Project  Cover " + (Data() / "roads").string() + " " +
                                                       (Data() / "roadsgeo").string() + " " + kPrj});
}

TEST_F(QuarnetDialogOkTest, WithoutAnEngineObjectOkRunsOnOneTheDialogMakes) {
    // Takes away the engine the bench handed over, so that an engine used later must come from the
    // dialog and is counted in enginesMade.
    dialog_.VelInit(nullptr);
    OpenOn(MakeCoverage(Data(), "roads"), false);
    Fill((Data() / "roadsgeo").string());
    EXPECT_EQ(bench_.enginesMade, 0) << "no check needed one";
    dialog_.OnClick(C::cmdOK);
    EXPECT_EQ(bench_.enginesMade, 1);
    // An engine the dialog makes records into the same fakeEngine lines, so the helper still sees
    // its request.
    EXPECT_EQ(ProjectLines().size(), 1u);
    EXPECT_FALSE(dialog_.IsLoaded()) << "success closes the dialog";
}

TEST_F(QuarnetDialogOkTest, ARefusedOutputStopsOkAndASecondOkSendsNothing) {
    OpenOnGrid();
    Fill("");
    // Typed without moving the focus, so the refusal of the existing dataset happens inside the OK
    // click.
    view_.Type(C::txtOutDataset, MakeGrid(Data(), "taken").string());
    dialog_.OnClick(C::cmdOK);
    EXPECT_EQ(bench_.boxes.Shown().size(), 1u);
    EXPECT_EQ(view_.Text(C::txtOutDataset), "");
    // The refusal empties the output cell of the batch row together with the field; column 3 is
    // the output.
    EXPECT_EQ(bench_.Cell(3), "");
    // The output is empty by now. The second click must neither send a request nor add to the one
    // message already counted.
    dialog_.OnClick(C::cmdOK);
    EXPECT_TRUE(ProjectLines().empty());
    EXPECT_TRUE(dialog_.IsLoaded());
    EXPECT_EQ(bench_.boxes.Shown().size(), 1u) << "no message of the dialog's own";
    EXPECT_TRUE(view_.IsEnabled(C::txtOutDataset));
}

TEST_F(QuarnetDialogOkTest, WarningsCloseTheDialogAndAFailureKeepsItOpen) {
    struct Case {
        const char* output;
        bool closes;
    };
    // The two runs differ only in the output name, and that name decides how the engine's run
    // ends.
    for (const Case& c : {Case{"warned", true}, Case{"failed", false}}) {
        // A bench of its own for each case, because the first one ends with its dialog closed.
        DialogTestBench bench;
        const std::string prj = CopyOfAlbersPrj(bench.dir.Path());
        const auto grid = MakeGrid(bench.dir.Path() / "data", "elev");
        bench.dialog.PrePopulate(ostrel::NameList{std::make_shared<ostrel::DatasetName>(
            "elev", ostrel::kRasterDataset, std::make_shared<ostrel::WorkspaceName>(grid.parent_path().string(), "x"))});
        bench.view.Type(C::txtPrjFile, prj);
        const std::string output = (bench.dir.Path() / "data" / c.output).string();
        bench.view.Type(C::txtOutDataset, output);
        bench.dialog.OnClick(C::cmdOK);
        EXPECT_EQ(!bench.dialog.IsLoaded(), c.closes) << c.output;
        if (!c.closes) {
            EXPECT_EQ(bench.view.Text(C::txtOutDataset), output);
            EXPECT_EQ(bench.view.Text(C::txtPrjFile), prj);
            // The setting stays at 1 as long as the dialog is open; it goes to 0 only when the
            // dialog closes.
            EXPECT_EQ(bench.Setting("ToolCurrentlyRunning"), "1");
        }
    }
}

TEST_F(QuarnetDialogOkTest, ARefusedRegisterPointDoesNotStopOk) {
    OpenOnGrid();
    Fill((Data() / "elevgeo").string());
    view_.Type(C::txtXReg, "abc");
    dialog_.OnClick(C::cmdOK);
    EXPECT_EQ(bench_.boxes.Last().text, ResText(20013));
    ASSERT_EQ(ProjectLines().size(), 1u);
    // Cell size, X and Y all go out as hashes: the refused "abc" is dropped and the request is
    // still sent.
    EXPECT_NE(ProjectLines()[0].find(" # # #"), std::string::npos) << ProjectLines()[0];
}

TEST_F(QuarnetDialogOkTest, AYRegisterAloneIsNoEditThatStopsOk) {
    OpenOnGrid();
    Fill((Data() / "elevgeo").string());
    view_.Type(C::txtYReg, "5");
    dialog_.OnClick(C::cmdOK);
    EXPECT_EQ(bench_.boxes.Last().text, ResText(20008));
    ASSERT_EQ(ProjectLines().size(), 1u);
    // The message about X appears, yet the Y value is sent: a hash for the cell size, a hash for
    // X, then 5.
    EXPECT_NE(ProjectLines()[0].find(" # # 5"), std::string::npos) << ProjectLines()[0];
}

class QuarnetDialogOkInCommaLocale : public QuarnetDialogOkTest {
protected:
    // Only the separator differs; the helpers and the bench are those of the base fixture.
    QuarnetDialogOkInCommaLocale() : QuarnetDialogOkTest(NumberLocale::WithSeparator(',')) {}
};

TEST_F(QuarnetDialogOkInCommaLocale, ADecimalCommaReachesTheEngineAsAPoint) {
    OpenOnGrid();
    Fill((Data() / "elevgeo").string());
    view_.Type(C::txtCellSize, "2,5");
    dialog_.OnClick(C::cmdOK);
    ASSERT_EQ(ProjectLines().size(), 1u);
    // The field's "2,5" must arrive as 2.5, followed by hashes for the two untouched register
    // fields.
    EXPECT_NE(ProjectLines()[0].find(" 2.5 # #"), std::string::npos) << ProjectLines()[0];
}

}  // namespace
}  // namespace quarnet
