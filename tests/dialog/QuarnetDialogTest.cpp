/*
 * Drives the dialog through a fake view to check its loading, field checks, unit labels, batch
 * grid, engine use, help and closing. Input usually arrives by PrePopulate, as from a host; typing
 * then sets a mark on a field, and moving the focus runs the marked checks, which clear the marks
 * and may show a message, empty the field or pull the focus back. Text, focus and marks are
 * therefore read after a focus move, and a test that leaves it out is looking at a check still
 * waiting. Tests that loop over cases build a new bench for each, where state from one case would
 * spoil the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "datasets/ToolSettings.h"
#include "dialog/QuarnetDialog.h"
#include "dialog/UnitsText.h"
#include "platform/objects/Names.h"
#include "resources/ResourceLibrary.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/HomeForTheTest.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;

const std::string kPrj = std::string(QUARNET_FIXTURES_DIR) + "/projection/albers.prj";

class QuarnetDialogTest : public ::testing::Test {
protected:
    // The engine's answer when a grid is described. It is what puts "m" on the unit labels, so it
    // must be set before a grid is opened.
    QuarnetDialogTest() { bench_.fakeEngine->variables["PRJ$UNITS"] = "METERS"; }

    std::filesystem::path Grid(const std::string& name = "elev") { return MakeGrid(bench_.dir.Path() / "data", name); }
    std::filesystem::path Coverage(const std::string& name = "roads") {
        return MakeCoverage(bench_.dir.Path() / "data", name);
    }
    // A grid input as the host hands it over.
    void OpenOnGrid() { bench_.dialog.PrePopulate(ostrel::NameList{GridNameOf(Grid())}); }
    // Gives an empty text when no box was shown, so a test can compare without calling Last() on
    // an empty list.
    std::string Shown() const { return bench_.boxes.Shown().empty() ? "" : bench_.boxes.Last().text; }

    DialogTestBench bench_;
    FakeDialogView& view_ = bench_.view;
    QuarnetDialog& dialog_ = bench_.dialog;
};

TEST_F(QuarnetDialogTest, AfterLoadTheFieldsAreEmptyAndTheGridOptionsOff) {
    // The placeholder is real text in the field, not an empty value, and the checks treat the two
    // differently.
    for (C box : {C::txtCellSize, C::txtXReg, C::txtYReg}) EXPECT_EQ(view_.Text(box), "<optional>");
    EXPECT_EQ(view_.SelectedOption(), 0);
    for (C control : {C::fraGridOptions, C::txtCellSize, C::txtXReg, C::optResamplingMethod1, C::lblUnits0}) {
        EXPECT_FALSE(view_.IsEnabled(control)) << ControlName(control);
    }
    EXPECT_FALSE(view_.IsVisible(C::ctlBatch1));
    const std::string folder = bench_.host.settings.GetInputPath();
    // The browse buttons show as their tip the folder they start from: the input folder for these
    // two, the output folder for the other.
    for (C button : {C::cmdGetInDataset, C::cmdGetPrjFile}) EXPECT_EQ(view_.ToolTip(button), folder);
    EXPECT_EQ(view_.ToolTip(C::cmdGetOutDataset), bench_.host.settings.GetOutputPath());
    view_.Focus(C::txtPrjFile);
    EXPECT_EQ(bench_.Setting("ToolCurrentlyRunning"), "1");
    EXPECT_TRUE(bench_.boxes.Shown().empty());
    EXPECT_EQ(dialog_.Keywords().Projections.front(), "Alaska_E");
    // Exact counts: a keyword or control added to the dialog has to be added here too.
    EXPECT_EQ(dialog_.Keywords().Datums.size(), 229u);
    EXPECT_EQ(dialog_.SingleModeControls().size(), 22u);
}

// A host instance with no folder remembered: a bare output name goes into
// the user's home folder, never into the root of the file system.
TEST(QuarnetDialogFolders, ABareOutputNameOfAFreshInstanceGoesIntoTheHomeFolder) {
    TempDir dir;
    const std::filesystem::path home = dir.Path() / "home";
    std::filesystem::create_directories(home);
    // Stands before the bench, so the dialog already finds this home folder when it looks for one
    // to fall back on.
    const HomeForTheTest homeForTheTest(home.c_str());
    DialogTestBench bench;
    bench.dialog.Show(0);
    EXPECT_EQ(bench.view.ToolTip(C::cmdGetOutDataset), home.string());
    EXPECT_EQ(bench.view.ToolTip(C::cmdGetInDataset), home.string());
    bench.view.Type(C::txtOutDataset, "elevgeo");
    // Enter runs the output check without a focus move, and that check completes the bare name
    // with the output folder: elevgeo becomes home/elevgeo.
    bench.dialog.OnKeyPress(C::txtOutDataset, '\r');
    EXPECT_EQ(bench.view.Text(C::txtOutDataset), (home / "elevgeo").string());
    EXPECT_TRUE(bench.boxes.Shown().empty()) << bench.boxes.Last().text;
}

TEST_F(QuarnetDialogTest, PrePopulatingWithOneGrid) {
    OpenOnGrid();
    const auto grid = bench_.dir.Path() / "data" / "elev";
    EXPECT_EQ(view_.Text(C::txtInDataset), grid.string());
    // METERS from the engine, shortened by the units table.
    for (C label : {C::lblUnits0, C::lblUnits1, C::lblUnits2}) EXPECT_EQ(view_.Text(label), "m");
    EXPECT_EQ(bench_.Cell(1), "Grid");
    // Opening also fills the current batch row, with the type in column 1 and the input in column
    // 2.
    EXPECT_EQ(bench_.Cell(2), grid.string());
    EXPECT_EQ(bench_.host.settings.GetInputPath(), grid.parent_path().string());
    EXPECT_TRUE(view_.IsEnabled(C::txtCellSize));
    // An input handed over by the host leaves no check waiting, unlike one that is typed.
    EXPECT_FALSE(dialog_.Marks().input);
    EXPECT_FALSE(dialog_.BatchMode());
    EXPECT_EQ(bench_.fakeEngine->lines.back(), "&describe " + grid.string());
}

TEST_F(QuarnetDialogTest, PrePopulatingWithSeveralDatasets) {
    struct Case {
        const char* name;
        ostrel::NameList names;
        bool batch;
        // The number of datasets plus the empty row after them, so three datasets give 4.
        int lastRow;
    };
    const auto grid = Grid(), coverage = Coverage(), second = Coverage("rivers");
    // More than one dataset switches to batch mode, whatever their types; a single one stays in
    // single mode although it fills a grid row too.
    for (const Case& c : {Case{"three datasets", {GridNameOf(grid), CoverageNameOf(coverage), GridNameOf(Grid("dem"))}, true, 4},
                          Case{"two coverages", {CoverageNameOf(coverage), CoverageNameOf(second)}, true, 3},
                          Case{"one coverage", {CoverageNameOf(coverage)}, false, 2}}) {
        DialogTestBench bench;
        bench.dialog.PrePopulate(c.names);
        EXPECT_EQ(bench.dialog.BatchMode(), c.batch) << c.name;
        EXPECT_EQ(bench.dialog.Grid().GetLastRow(), c.lastRow) << c.name;
        const float height = bench.view.lastLayout.Rect(C::frmQuarnet).height;
        // The expected height comes from the dialog's own layout, so this checks which of the two
        // heights was applied and not a fixed number.
        EXPECT_EQ(height, bench.dialog.Layout().FormHeightFor(c.batch)) << c.name << ": the grid shows below";
        // The trailing spaces are part of the caption and are compared.
        EXPECT_EQ(bench.view.Text(C::cmdBatch), c.batch ? "Single   " : "") << c.name;
        const auto& last = c.names.back();
        const auto* dataset = dynamic_cast<const ostrel::DatasetName*>(last.get());
        // The field shows the last dataset of the list, not the first.
        EXPECT_EQ(bench.view.Text(C::txtInDataset), dataset->Workspace()->PathName() + "/" + dataset->DatasetNameText())
            << c.name;
    }
    // An empty list is answered with one warning and leaves the input field empty.
    DialogTestBench empty;
    empty.dialog.PrePopulate(ostrel::NameList{});
    ASSERT_EQ(empty.boxes.Shown().size(), 1u);
    EXPECT_EQ(empty.boxes.Last().title, "Zandrel Warning");
    EXPECT_NE(empty.boxes.Last().text.find("\r\n"), std::string::npos) << "two lines";
    EXPECT_EQ(empty.view.Text(C::txtInDataset), "");
}

TEST(UnitsText, LabelsOfUnitsTexts) {
    const NumberService numbers(NumberLocale::WithSeparator('.'));
    // A number is read as units in one metre: 39.37 gives inches and 0.001 kilometres, and one
    // that matches no known unit is shown as it is, 2.5 giving "2.5units/m". Words depend on their
    // exact form: " DD " keeps its label while "dd" has none, and "FEET" loses its label once
    // spaces surround it. An empty text and " no " count as undefined.
    const std::pair<const char*, const char*> cases[] = {
        {"39.37", "in."}, {"0.0006214", "mi."}, {"2.5", "2.5units/m"}, {"METER", "m"}, {"meters", "m"},
        {" DD ", "DD"},   {"dd", ""},           {"", "Undefined units"}, {" no ", "Undefined units"}, {"FEET", "ft."},
        {" FEET ", ""},   {"100", "cm"},        {"1000", "mm"},        {"0.001", "km"},  {"1.094", "yd."},
        {"0.00053995", "nm"}, {"RADIANS", "Radians"}, {"Degree", ""},
    };
    for (const auto& [text, label] : cases) EXPECT_EQ(UnitsLabelOf(text, numbers), label) << '"' << text << '"';
}

TEST_F(QuarnetDialogTest, ACellSizeWaitingForItsCheckLeavesInputKeysAlone) {
    OpenOnGrid();
    // Setting the text marks the cell size as edited, and with no focus move the check stays
    // pending.
    view_.SetText(C::txtCellSize, "30");
    ASSERT_TRUE(dialog_.Marks().cellSize);
    EXPECT_FALSE(dialog_.OnKeyPress(C::txtInDataset, 'x'));
    EXPECT_FALSE(dialog_.OnKeyPress(C::txtInDataset, 13)) << "Enter starts no check";
    // While that mark is set, a key in the input field neither marks the input nor empties its
    // units; otherwise two fields would wait at once.
    EXPECT_FALSE(dialog_.Marks().input);
    EXPECT_EQ(view_.Text(C::lblUnits0), "m");
    EXPECT_TRUE(dialog_.Marks().cellSize);
}

TEST_F(QuarnetDialogTest, AKeyThatEditsNothingClearsTheInputMark) {
    OpenOnGrid();
    dialog_.OnKeyPress(C::txtInDataset, 'x');
    EXPECT_TRUE(dialog_.Marks().input);
    EXPECT_EQ(view_.Text(C::lblUnits0), "") << "typing empties the units";
    dialog_.OnKeyDown(C::txtInDataset, 16, 1);  // Shift alone
    EXPECT_FALSE(dialog_.Marks().input);
    // With the mark cleared, leaving the field has nothing to check, although a key had been
    // pressed in it.
    view_.Focus(C::cmdGetInDataset);
    EXPECT_TRUE(bench_.boxes.Shown().empty()) << "nothing was checked";
    // Each pair is a key code and a shift state, and the state matters: 86 edits with 2 but not
    // with 3, and 45 with 1 but not with 0.
    const std::pair<int, int> editing[] = {{86, 2}, {46, 0}, {45, 1}, {37, 0}, {40, 4}};
    for (const auto& [key, shift] : editing) EXPECT_TRUE(QuarnetDialog::IsEditingKey(key, shift)) << key;
    for (const auto& [key, shift] : {std::pair{86, 3}, std::pair{45, 0}, std::pair{65, 0}}) {
        EXPECT_FALSE(QuarnetDialog::IsEditingKey(key, shift)) << key;
    }
}

TEST_F(QuarnetDialogTest, CellSizeMustBeNumeric) {
    OpenOnGrid();
    struct Case {
        const char* text;
        bool refused;
    };
    // An empty field is refused just like a word, since only the placeholder stands for no value;
    // spaces around a number are accepted.
    for (const Case& c : {Case{"abc", true}, Case{"", true}, Case{" 12.5 ", false}}) {
        bench_.boxes.Clear();
        view_.Type(C::txtCellSize, c.text);
        // Leaving the field is what runs the check.
        view_.Focus(C::txtXReg);
        EXPECT_EQ(!bench_.boxes.Shown().empty(), c.refused) << c.text;
        if (c.refused) {
            EXPECT_EQ(Shown(), ResText(20014));
            EXPECT_EQ(view_.Text(C::txtCellSize), "<optional>");
            // A refusal brings the focus back from the X field to the cell size.
            EXPECT_EQ(view_.focus, C::txtCellSize);
        }
        // The mark goes whether the value was refused or not, so the same text is not checked a
        // second time.
        EXPECT_FALSE(dialog_.Marks().cellSize);
    }
}

TEST_F(QuarnetDialogTest, RegisterPointRulesForAGridInput) {
    struct Case {
        const char* x;
        const char* y;
        std::int32_t message;  // 0: none
        C focus;
        const char* xAfter;
    };
    // X without Y sends the user to Y. A word in X is emptied, and an empty X beside a given Y is
    // refused; both return to X. Two placeholders bring no message, but the focus still ends on X.
    const Case cases[] = {
        {"100", "<optional>", 20007, C::txtYReg, "100"},
        {"100", "200", 0, C::txtOutDataset, "100"},
        {"abc", "200", 20013, C::txtXReg, ""},
        {"", "200", 20008, C::txtXReg, ""},
        {"<optional>", "<optional>", 0, C::txtXReg, "<optional>"},
    };
    for (const Case& c : cases) {
        DialogTestBench bench;
        // The rules apply to a grid input only, so each case opens on one.
        bench.dialog.PrePopulate(ostrel::NameList{GridNameOf(Grid())});
        bench.view.SetText(C::txtYReg, c.y);
        bench.dialog.Marks().yReg = false;  // only X is edited
        bench.view.Type(C::txtXReg, c.x);
        bench.view.Focus(C::txtOutDataset);
        const std::string shown = bench.boxes.Shown().empty() ? "" : bench.boxes.Last().text;
        EXPECT_EQ(shown, c.message ? ResText(c.message) : "") << c.x << " / " << c.y;
        EXPECT_EQ(bench.view.focus, c.focus) << c.x << " / " << c.y;
        EXPECT_EQ(bench.view.Text(C::txtXReg), c.xAfter);
        // One focus move may bring up one message at most, even though a refusal moves the focus
        // again.
        EXPECT_LE(bench.boxes.Shown().size(), 1u);
    }
}

TEST_F(QuarnetDialogTest, ACoverageInputHasNoRegisterRules) {
    bench_.dialog.PrePopulate(ostrel::NameList{CoverageNameOf(Coverage())});
    // Neither the word in X nor the empty Y is refused here, though both would be for a grid.
    view_.Type(C::txtXReg, "abc");
    view_.Type(C::txtYReg, "");
    view_.Focus(C::txtOutDataset);
    EXPECT_TRUE(bench_.boxes.Shown().empty());
}

TEST_F(QuarnetDialogTest, TheOutputMustBeNewUnlessItIsTheInput) {
    OpenOnGrid();
    const std::string input = view_.Text(C::txtInDataset);
    // This dataset exists, so it passes only because it is the input itself.
    view_.Type(C::txtOutDataset, input);
    view_.Focus(C::txtPrjFile);
    EXPECT_TRUE(bench_.boxes.Shown().empty());
    EXPECT_TRUE(dialog_.LastCheckPassed());

    // Exists as well but is not the input; it is refused and the field emptied.
    const std::string other = Grid("other").string();
    view_.Type(C::txtOutDataset, other);
    view_.Focus(C::txtPrjFile);
    EXPECT_EQ(bench_.boxes.Shown().size(), 1u) << "an existing output is refused";
    EXPECT_FALSE(dialog_.LastCheckPassed());
    EXPECT_EQ(view_.Text(C::txtOutDataset), "");
}

TEST_F(QuarnetDialogTest, ARefusedProjectionFileIsEmptiedAndTheOtherChecksRun) {
    OpenOnGrid();
    const auto bad = MakeFile(bench_.dir.Path() / "bad.prj", "INPUT\nPROJECTION NOWHERE\nEND\n");
    view_.Type(C::txtPrjFile, bad.string());
    view_.Type(C::txtCellSize, "abc");
    // One focus move runs both waiting checks, and the first refusal does not hold back the
    // second.
    view_.Focus(C::cmdBatch);
    ASSERT_EQ(bench_.boxes.Shown().size(), 2u) << "the projection file, then the cell size";
    EXPECT_EQ(bench_.boxes.Last().text, ResText(20014));
    EXPECT_EQ(view_.Text(C::txtPrjFile), "");
    EXPECT_EQ(bench_.Cell(4), "");
    // The log is searched instead of the present focus, because the refused cell size takes the
    // focus afterwards.
    EXPECT_NE(std::find(view_.focusLog.begin(), view_.focusLog.end(), C::txtPrjFile), view_.focusLog.end())
        << "the refused field was given the focus";
}

TEST_F(QuarnetDialogTest, ReturningToTheDialogKeepsAGridsOptions) {
    OpenOnGrid();
    // Showing and activating again must not reset the fields as the first load does: the options
    // stay enabled and the units stay in place.
    dialog_.Show(0);
    dialog_.OnActivate();
    EXPECT_TRUE(view_.IsEnabled(C::txtCellSize));
    EXPECT_EQ(view_.Text(C::lblUnits0), "m");
    EXPECT_EQ(view_.focus, C::txtInDataset);
}

TEST_F(QuarnetDialogTest, ABatchBlockWithABadCellSizeLosesItInEveryRow) {
    BatchGridModel& grid = dialog_.Grid();
    // Six values separated by tabs, so the size lands in column 6, and rows 1 to 5 get one size
    // each.
    for (const char* size : {"10", "20", "x", "40", "50"}) grid.AddRowText(std::string("Grid\ta\tb\tc\tNearest\t") + size);
    // The corners are given as column then row, while ValidateBatchCells below takes both rows
    // first and then both columns.
    grid.SelectBlock(6, 3, 6, 5);  // the user's block; its first cell is current
    // Set by hand, since no typing takes place here; the check clears it again.
    dialog_.Marks().cellSize = true;
    dialog_.ValidateBatchCells(3, 5, 6, 6);
    EXPECT_EQ(Shown(), ResText(20014));
    EXPECT_EQ(bench_.boxes.Shown().size(), 1u);
    // Rows 1 and 2 lie outside the block and keep their sizes. In rows 3 to 5 the bad "x" costs 40
    // and 50 their place as well, though both are numbers.
    const std::vector<std::string> expected = {"10", "20", "", "", ""};
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(grid.GetCellValue(6, row), expected[row - 1]) << row;
    EXPECT_FALSE(dialog_.Marks().cellSize);
}

// Making an engine object loads the engine library, GDAL and PROJ: checks
// that need no engine must not make one.
TEST_F(QuarnetDialogTest, WithoutAnEngineObjectTheDialogMakesItsOwnWhenADescribeNeedsIt) {
    EXPECT_EQ(bench_.enginesMade, 0) << "the host's object was kept";
    // From here the dialog has no engine, so the first thing that needs one must make it.
    dialog_.VelInit(nullptr);
    dialog_.PrePopulate(ostrel::NameList{CoverageNameOf(Coverage())});
    view_.Type(C::txtOutDataset, (bench_.dir.Path() / "data" / "roadsgeo").string());
    view_.Type(C::txtPrjFile, kPrj);
    // Leaving the projection file runs the waiting checks, which gives them the chance to ask for
    // an engine.
    view_.Focus(C::cmdBatch);
    EXPECT_TRUE(bench_.boxes.Shown().empty());
    EXPECT_EQ(bench_.enginesMade, 0) << "a coverage, an output and a projection file need no engine";
    EXPECT_EQ(dialog_.Engine(), nullptr);

    OpenOnGrid();
    EXPECT_EQ(bench_.enginesMade, 1) << "a grid's units are described";
    EXPECT_EQ(bench_.fakeEngine->lines.back(), "&describe " + (bench_.dir.Path() / "data" / "elev").string());
    EXPECT_EQ(view_.Text(C::lblUnits0), "m");
    bench_.dialog.PrePopulate(ostrel::NameList{GridNameOf(Grid("other"))});
    // A second grid is opened and the count stays at 1: the engine is made once and then reused.
    EXPECT_EQ(bench_.enginesMade, 1) << "the dialog keeps the object it made";
}

TEST_F(QuarnetDialogTest, F1OpensTheTopicOfTheControlOrTheOverview) {
    dialog_.OnHelpKey(C::txtCellSize);
    dialog_.OnHelpKey(C::cmdGetPrjFile);
    dialog_.OnHelpKey(C::ctlBatch1);
    // The picture box and the form have no topic of their own and fall back to the overview,
    // 7200000.
    dialog_.OnHelpKey(C::picParameters);
    dialog_.OnHelpKey(C::frmQuarnet);
    EXPECT_EQ(bench_.help, (std::vector<std::string>{"Quarnet.hlp 7200004", "Quarnet.hlp 7200025", "Quarnet.hlp 7200013",
                                                     "Quarnet.hlp 7200000", "Quarnet.hlp 7200000"}));
}

TEST_F(QuarnetDialogTest, CancelAndHelp) {
    dialog_.OnClick(C::cmdHelp);
    EXPECT_EQ(bench_.help, std::vector<std::string>{"Quarnet.hlp 7200000"});
    // Moved before closing, so that the saved ToolLeft can only come from the present position.
    view_.Placement().Move(300, 200);
    dialog_.OnClick(C::cmdCancel);
    EXPECT_FALSE(dialog_.IsLoaded());
    // Counts the closings: Cancel must close the window exactly once.
    EXPECT_EQ(view_.closed, 1);
    EXPECT_EQ(bench_.Setting("ToolCurrentlyRunning"), "0");
    EXPECT_EQ(bench_.Setting("ToolLeft"), "300");
}

}  // namespace
}  // namespace quarnet
