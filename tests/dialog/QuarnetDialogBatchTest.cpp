// Batch mode on a fake window: switching the modes, OK over every row, the
// answers to the grid's events, and the check of every row.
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
using Texts = std::vector<std::string>;

// The sample projection file, copied where a run may lock it.
std::string CopyOfAlbersPrj(const std::filesystem::path& folder) {
    // The copy throws if the target exists already, so this may run once per folder; the fixture
    // calls it once on the bench's own temporary folder.
    const auto copy = folder / "albers.prj";
    std::filesystem::copy_file(std::string(QUARNET_FIXTURES_DIR) + "/projection/albers.prj", copy);
    return copy.string();
}

// The fields that a column selection leaves enabled, or all of them.
const C kInputControls[] = {C::lblInDataset, C::txtInDataset, C::cmdGetInDataset};
// Fields outside the input column. The tests expect them off when the user is put on a failing
// input cell, and on when the whole row is open to editing.
const C kOtherFields[] = {C::txtOutDataset, C::txtPrjFile, C::cmdGetPrjFile, C::txtCellSize, C::optResamplingMethod1};

class QuarnetDialogBatchTest : public ::testing::Test {
protected:
    // The bench has already loaded the dialog by the time this body runs; the variable is in place
    // before a test opens the dialog on datasets.
    QuarnetDialogBatchTest() { bench_.fakeEngine->variables["PRJ$UNITS"] = "METERS"; }

    std::filesystem::path Data() const { return bench_.dir.Path() / "data"; }
    // Creates the grid on disk and returns its path, whereas Out below forms a path without
    // creating anything. So Grid("taken") serves as an output that exists, and Out("geo1") as one
    // that is still free.
    std::string Grid(const std::string& name) { return MakeGrid(Data(), name).string(); }

    // The tool opened on datasets selected in the catalog.
    void OpenOnGrids(const std::vector<std::string>& names) {
        // The names fill the rows in order, so "dem2" lands in row 2. PrePopulate comes before
        // Show, and with several names the dialog is in batch mode by the time it is shown.
        ostrel::NameList selected;
        for (const auto& name : names) selected.push_back(GridNameOf(Grid(name)));
        dialog_.PrePopulate(selected);
        dialog_.Show(0);
    }
    // What the user types into a row's cells.
    void FillRow(int row, const std::string& output) {
        // Column 3 is the output and column 4 the projection file; the input in column 2 stays as
        // the opening filled it. The move makes the row current before its cells are edited.
        grid_.UserMoveTo(3, row);
        grid_.UserEditCell(3, row, output);
        grid_.UserEditCell(4, row, kPrj);
    }
    Texts ProjectLines() const {
        Texts lines;
        for (const auto& line : bench_.fakeEngine->lines) {
            // A search from position 0 matches at the start of the line alone, so other lines the
            // dialog sends to the engine do not disturb the comparison.
            if (line.rfind("Project", 0) == 0) lines.push_back(line);
        }
        return lines;
    }
    std::string Out(const std::string& name) const { return (Data() / name).string(); }

    // Must stay the first member: members are initialised in the order declared, kPrj copies a
    // file into the bench's folder, and the references below bind to parts of the bench.
    DialogTestBench bench_;
    const std::string kPrj = CopyOfAlbersPrj(bench_.dir.Path());
    FakeDialogView& view_ = bench_.view;
    QuarnetDialog& dialog_ = bench_.dialog;
    BatchGridModel& grid_ = dialog_.Grid();
};

// Several datasets open the dialog in batch mode, and OK runs every row: no
// row may be dropped.
TEST_F(QuarnetDialogBatchTest, OkRunsEveryRowOfABatchOpenedOnSeveralGrids) {
    OpenOnGrids({"dem1", "dem2", "dem3"});
    ASSERT_TRUE(dialog_.BatchMode());
    ASSERT_EQ(grid_.GetLastRow(), 4) << "three rows and the new row";
    for (int row = 1; row <= 3; ++row) FillRow(row, Out("geo" + std::to_string(row)));
    ASSERT_TRUE(bench_.boxes.Shown().empty()) << bench_.boxes.Last().text;
    dialog_.OnClick(C::cmdOK);
    Texts expected;
    for (int row = 1; row <= 3; ++row) {
        const std::string n = std::to_string(row);
        // Row 2 must give "Project Grid", then the paths of dem2, geo2 and the projection file,
        // then "Nearest # # #". The three # are the cell size and the X and Y register points,
        // left at "<optional>".
        expected.push_back("Project Grid " + Out("dem" + n) + " " + Out("geo" + n) + " " + kPrj + " Nearest # # #");
    }
    EXPECT_EQ(ProjectLines(), expected);
    EXPECT_FALSE(dialog_.IsLoaded()) << "success closes the dialog";
}

// Rows 1 and 3 are complete, yet neither may reach the engine: one row without a request holds
// back the whole batch, so a run is never left half done by a row that was incomplete from the
// start.
TEST_F(QuarnetDialogBatchTest, ARowThatFormsNoRequestRunsNothingAndPutsTheUserOnIt) {
    OpenOnGrids({"dem1", "dem2", "dem3"});
    FillRow(1, Out("geo1"));
    FillRow(3, Out("geo3"));
    grid_.UserEditCell(4, 2, kPrj);  // row 2 has no output
    dialog_.OnClick(C::cmdOK);
    EXPECT_TRUE(ProjectLines().empty());
    EXPECT_TRUE(dialog_.IsLoaded());
    EXPECT_EQ(grid_.CurrentRow(), 2);
    EXPECT_EQ(grid_.CurrentCol(), 3);
    EXPECT_EQ(view_.Text(C::txtInDataset), Out("dem2")) << "the fields show that row";
    EXPECT_EQ(view_.focus, C::txtOutDataset);
}

TEST_F(QuarnetDialogBatchTest, ABatchWithoutInputsAsksForThem) {
    OpenOnGrids({"dem1", "dem2"});
    FillRow(1, Out("geo1"));
    FillRow(2, Out("geo2"));
    grid_.UserEditCell(2, 2, "");
    // Drops messages raised while the rows were filled and emptied, so the count below belongs to
    // OK alone.
    bench_.boxes.Clear();
    dialog_.OnClick(C::cmdOK);
    ASSERT_EQ(bench_.boxes.Shown().size(), 1u);
    EXPECT_EQ(bench_.boxes.Last().title, "Zandrel Warning");
    EXPECT_NE(bench_.boxes.Last().text.find("\r\n" + ResText(20009)), std::string::npos) << bench_.boxes.Last().text;
    EXPECT_TRUE(ProjectLines().empty());
    EXPECT_EQ(view_.focus, C::txtInDataset);
    // No single column is to blame here, so the other fields stay enabled, unlike after a refused
    // cell, which leaves just its own column's field open.
    for (C control : kOtherFields) EXPECT_TRUE(view_.IsEnabled(control)) << ControlName(control);

    // Single mode asks for the request row alone: no message of its own.
    DialogTestBench single;
    // A second bench has its own dialog, engine, message boxes and settings store, so nothing of
    // the batch above carries over.
    single.dialog.Show(0);
    single.dialog.OnClick(C::cmdOK);
    EXPECT_TRUE(single.boxes.Shown().empty());
    EXPECT_TRUE(single.dialog.IsLoaded());
}

TEST_F(QuarnetDialogBatchTest, ARowFailingInTheEngineIsMarkedAndTheDialogStaysOpen) {
    OpenOnGrids({"dem1", "dem2", "dem3"});
    FillRow(1, Out("geo1"));
    FillRow(2, Out("geofail"));  // the fake engine fails a line naming "fail"
    FillRow(3, Out("geo3"));
    bench_.boxes.ScriptAnswers({MessageAnswer::Yes});  // see the engine's messages
    dialog_.OnClick(C::cmdOK);
    EXPECT_EQ(ProjectLines().size(), 3u) << "a failed request does not stop the others";
    EXPECT_TRUE(dialog_.IsLoaded());
    // The whole row is marked, all eight columns, because the engine failed the request and not
    // one particular cell. Rows 1 and 3 must stay unmarked.
    for (int column = 1; column <= 8; ++column) EXPECT_TRUE(grid_.IsHighlighted(column, 2)) << column;
    EXPECT_FALSE(grid_.IsHighlighted(1, 1));
    EXPECT_FALSE(grid_.IsHighlighted(1, 3));
    // One report covers the whole run and names the rows by number, those that succeeded as well
    // as the one that failed.
    ASSERT_EQ(bench_.output.shown.size(), 1u);
    EXPECT_NE(bench_.output.shown[0].find("Row: 2 failed:"), std::string::npos);
    EXPECT_NE(bench_.output.shown[0].find("Row: 3 succeeded:"), std::string::npos);

    // Corrected and run again: only the new run's failure would be marked.
    grid_.UserEditCell(3, 2, Out("geo2"));
    // No answer is scripted this time: with the output corrected the run has no failure to ask
    // about, and the dialog closes.
    dialog_.OnClick(C::cmdOK);
    EXPECT_FALSE(dialog_.IsLoaded());
}

TEST_F(QuarnetDialogBatchTest, SwitchingToBatchAndBackKeepsTheHeightAndTheRows) {
    OpenOnGrids({"dem1"});
    // Cells are separated by tabs, and a Cover row gives just the first four of the eight. It
    // becomes row 2, behind the row opened on dem1.
    grid_.AddRowText("Cover\t" + Out("roads") + "\t" + Out("roadsgeo") + "\t" + kPrj);
    // Copied as a number before the switch, because a later ApplyLayout overwrites lastLayout;
    // both heights below are compared with this one.
    const float single = view_.lastLayout.Rect(C::frmQuarnet).height;
    const Texts before = grid_.GetSelectedRowText(2);
    ASSERT_FALSE(dialog_.BatchMode());

    dialog_.OnClick(C::cmdBatch);
    EXPECT_TRUE(dialog_.BatchMode());
    // The button names the mode it leads to, not the current one. The trailing spaces are part of
    // the caption and are compared too.
    EXPECT_EQ(view_.Text(C::cmdBatch), "Single   ");
    EXPECT_EQ(view_.pictures[C::picArrow], 15095);
    EXPECT_TRUE(view_.IsVisible(C::ctlBatch1));
    const TwipsRect& form = view_.lastLayout.Rect(C::frmQuarnet);
    const TwipsRect& panel = view_.lastLayout.Rect(C::picParameters);
    const TwipsRect& grid = view_.lastLayout.Rect(C::ctlBatch1);
    EXPECT_EQ(form.height, single + grid.height) << "the grid below the parameters";
    EXPECT_EQ(grid.top, panel.top + panel.height + 30);

    // The arrow does the same as the button beside it, so a click in batch mode leads back to
    // single mode.
    dialog_.OnClick(C::picArrow);
    EXPECT_FALSE(dialog_.BatchMode());
    EXPECT_EQ(view_.Text(C::cmdBatch), "Batch   ");
    EXPECT_EQ(view_.pictures[C::picArrow], 15096);
    EXPECT_FALSE(view_.IsVisible(C::ctlBatch1));
    EXPECT_EQ(view_.lastLayout.Rect(C::frmQuarnet).height, single);
    // Rows 1 and 2 and the empty new row: leaving batch mode hides the grid but drops no row.
    EXPECT_EQ(grid_.GetLastRow(), 3);
    EXPECT_EQ(grid_.GetSelectedRowText(2), before);
    EXPECT_EQ(view_.focusLog.back(), C::cmdBatch) << "the arrow gives the Batch button the focus";
}

// Rows 2 and 4 fail: the user is put on row 4, on its failing field alone.
TEST_F(QuarnetDialogBatchTest, ValidateRowsPutsTheUserOnTheLastFailingCell) {
    dialog_.Show(0);
    dialog_.SwitchToBatchMode();
    const std::string missing = Out("missing");
    for (int row = 1; row <= 4; ++row) {
        // Rows 2 and 4 get the paths "missing2" and "missing4", which are not created, while rows
        // 1 and 3 get grids made on disk. The checks below count on the nth row added being row n.
        const std::string input = row == 2 || row == 4 ? missing + std::to_string(row) : Grid("dem" + std::to_string(row));
        grid_.AddRowValues({"Grid", input, Out("geo" + std::to_string(row)), kPrj, "Nearest", "<optional>", "<optional>",
                            "<optional>"});
    }
    // Starts the user on a good row, so that ending on row 4 shows that the check moved them
    // there.
    grid_.SelectRow(1);
    bench_.boxes.Clear();
    dialog_.ValidateRows(1);
    EXPECT_EQ(bench_.boxes.Shown().size(), 2u) << "one message per failing cell";
    EXPECT_EQ(grid_.CurrentRow(), 4);
    EXPECT_EQ(view_.Text(C::txtOutDataset), Out("geo4")) << "row 4 in the fields";
    EXPECT_EQ(view_.Text(C::txtInDataset), "") << "its refused input emptied";
    for (C control : kInputControls) EXPECT_TRUE(view_.IsEnabled(control)) << ControlName(control);
    for (C control : kOtherFields) EXPECT_FALSE(view_.IsEnabled(control)) << ControlName(control);
    EXPECT_EQ(grid_.GetCellValue(1, 1), "Grid") << "checking other rows leaves the request row's type alone";
}

// Every cell of a row is checked, each against its own row's request.
TEST_F(QuarnetDialogBatchTest, ValidateRowsChecksEveryFieldOfEveryRow) {
    dialog_.Show(0);
    dialog_.SwitchToBatchMode();
    // The file exists, so its refusal has to come from reading its contents and not from a missing
    // path.
    const auto bad = MakeFile(bench_.dir.Path() / "bad.prj", "INPUT\nPROJECTION NOWHERE\nEND\n").string();
    grid_.AddRowValues({"Cover", MakeCoverage(Data(), "roads").string(), Out("roadsgeo"), kPrj});
    grid_.AddRowValues({"Grid", Grid("dem"), Out("demgeo"), bad, "Nearest", "<optional>", "<optional>", "<optional>"});
    // Two faults in one row: "x" is no number for the cell size, and the X register point 100 has
    // no Y beside it. They must give two separate messages.
    grid_.AddRowValues({"Grid", Grid("dem2"), Out("dem2geo"), kPrj, "Nearest", "x", "100", "<optional>"});
    bench_.boxes.Clear();
    dialog_.ValidateRows(1);
    Texts shown;
    for (const auto& box : bench_.boxes.Shown()) shown.push_back(box.text);
    ASSERT_EQ(shown.size(), 3u) << "the projection file of row 2, the cell size and the register point of row 3";
    // Messages follow the rows and, within a row, the columns: index 0 belongs to the file in row
    // 2, 1 to the cell size and 2 to the register point of row 3.
    EXPECT_EQ(shown[1], ResText(20014));
    EXPECT_EQ(shown[2], ResText(20007));
    EXPECT_EQ(grid_.GetCellValue(4, 2), "");
    EXPECT_TRUE(IsUnsetOption(grid_.GetCellValue(6, 3))) << "the refused cell size left out";
    // The mark goes on column 8, the missing Y, and not on column 7, which holds the X that was
    // given.
    EXPECT_TRUE(grid_.IsHighlighted(8, 3));
}

// The grid's events and the dialog's answers.
TEST_F(QuarnetDialogBatchTest, TheAnswersToTheGridsEvents) {
    OpenOnGrids({"dem1", "dem2", "dem3"});
    FillRow(1, Out("geo1"));

    grid_.UserSelectRow(1);
    EXPECT_EQ(view_.Text(C::txtOutDataset), Out("geo1")) << "RowSelected shows the row";
    EXPECT_EQ(view_.focus, C::txtInDataset);
    EXPECT_EQ(grid_.GetCellValue(2, 3), Out("dem3")) << "no field wrote into another row";

    grid_.UserMoveTo(2, 2);
    EXPECT_EQ(view_.Text(C::txtInDataset), Out("dem2")) << "the fields follow the current row";
    view_.Type(C::txtOutDataset, Out("geo2"));
    EXPECT_EQ(grid_.GetCellValue(3, 2), Out("geo2")) << "and write into it";

    // Columns 6 and 7 are the cell size and the X register point, so exactly their fields stay
    // open. The Y point in column 8 is just outside the selection.
    grid_.UserSelectColumns(6, 7);
    EXPECT_TRUE(view_.IsEnabled(C::txtCellSize));
    EXPECT_TRUE(view_.IsEnabled(C::txtXReg));
    EXPECT_FALSE(view_.IsEnabled(C::txtYReg));
    EXPECT_FALSE(view_.IsEnabled(C::txtInDataset));

    grid_.UserMoveTo(2, 3);
    // The reset puts the default values into row 3 and also lifts the limit that the column
    // selection above had put on the fields.
    grid_.UserResetRow();
    EXPECT_EQ(grid_.GetSelectedRowText(3), grid_.GetDefValColl());
    EXPECT_EQ(view_.Text(C::txtInDataset), "");
    EXPECT_TRUE(view_.IsEnabled(C::txtOutDataset));
    EXPECT_EQ(view_.focus, C::txtInDataset);

    bench_.boxes.Clear();
    // The path was never created, so the input is refused: the cell is emptied and marked, with
    // one message.
    grid_.UserEditCell(2, 3, Out("nothing"));
    EXPECT_EQ(bench_.boxes.Shown().size(), 1u) << "CellsChanged checks the cell";
    EXPECT_EQ(grid_.GetCellValue(2, 3), "");
    EXPECT_TRUE(grid_.IsHighlighted(2, 3));
}

// A cell refused after the user's edit or paste: the user is put on it (its
// row in the fields) and keeps the focus in the grid, unless the check gave
// a field of that row the focus, so the next keys reach no other row.
TEST_F(QuarnetDialogBatchTest, ARefusedCellPutsTheUserOnIt) {
    // One pasted block of two cells: the refused value goes to row 2 and the accepted one to row
    // 3. The focus is where the user must end up.
    struct Case {
        const char* what;
        int column;
        std::string refused, accepted;  // pasted into rows 2 and 3
        C focus;
    };
    const Case cases[] = {
        {"a projection file that does not exist", 4, Out("missing.prj"), kPrj, C::ctlBatch1},
        {"an output that exists already", 3, Grid("taken"), Out("geo3"), C::ctlBatch1},
        {"a cell size that is no number", 6, "abc", "<optional>", C::ctlBatch1},
        {"an X register point without its Y", 7, "100", "<optional>", C::txtYReg},
    };
    // Opened once for all the cases, so what one case leaves in the rows is still there for the
    // next.
    OpenOnGrids({"dem1", "dem2", "dem3"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Row, focus and messages are set back before the paste, so that a result left from the
        // case before cannot satisfy the checks.
        grid_.UserMoveTo(2, 1);
        view_.focus = C::frmQuarnet;
        bench_.boxes.Clear();
        grid_.UserPasteBlock(c.column, 2, {{c.refused}, {c.accepted}});
        EXPECT_EQ(bench_.boxes.Shown().size(), 1u);
        // Row 3 is pasted last and is accepted, yet the user must be on row 2, where the refusal
        // was.
        EXPECT_EQ(grid_.CurrentRow(), 2);
        EXPECT_EQ(grid_.CurrentCol(), c.column);
        EXPECT_EQ(view_.Text(C::txtInDataset), Out("dem2")) << "the refused cell's row in the fields";
        EXPECT_EQ(view_.focus, c.focus) << ControlName(view_.focus);
    }
}

TEST_F(QuarnetDialogBatchTest, GettingTheFocusChecksTheEditedFieldAgainstTheSelectedCells) {
    OpenOnGrids({"dem1", "dem2"});
    grid_.UserMoveTo(3, 1);
    view_.Type(C::txtOutDataset, Grid("taken"));  // mirrored into row 1, not checked yet
    // A block of one cell, column 3 of row 1, so the pending edit is checked against the cell it
    // was mirrored into.
    grid_.SelectBlock(3, 1, 3, 1);
    bench_.boxes.Clear();
    grid_.UserFocus();
    EXPECT_EQ(bench_.boxes.Shown().size(), 1u) << "an existing output is refused";
    EXPECT_EQ(grid_.GetCellValue(3, 1), "");
    EXPECT_EQ(view_.Text(C::txtOutDataset), "") << "the fields show the row as the check left it";
    EXPECT_FALSE(dialog_.Marks().output);
}

TEST_F(QuarnetDialogBatchTest, OkStopsAtARefusedEditOfTheSelectedBlock) {
    OpenOnGrids({"dem1", "dem2"});
    FillRow(1, Out("geo1"));
    FillRow(2, Out("geo2"));
    grid_.UserMoveTo(3, 2);
    // Overwrites the good output of row 2 with a grid that exists. The edit is still unchecked
    // when OK is clicked, so OK itself has to check it before row 1 or row 2 may run.
    view_.Type(C::txtOutDataset, Grid("taken"));
    grid_.SelectBlock(3, 2, 3, 2);
    bench_.boxes.Clear();
    dialog_.OnClick(C::cmdOK);
    EXPECT_EQ(bench_.boxes.Shown().size(), 1u);
    EXPECT_TRUE(ProjectLines().empty());
    EXPECT_TRUE(view_.IsEnabled(C::txtOutDataset)) << "the refused column's field alone";
    EXPECT_FALSE(view_.IsEnabled(C::txtInDataset));
}

}  // namespace
}  // namespace quarnet
