// The batch grid control's logic on a fake window: keys as a spreadsheet
// has them, the clipboard's tab-separated blocks, the context menu.
#include <gtest/gtest.h>

#include "batch/BatchGridListener.h"
#include "batch/BatchGridModel.h"
#include "platform/grid/BatchGridControl.h"
#include "platform/grid/BatchGridControlView.h"
#include "platform/grid/GridBlockText.h"

namespace quarnet {
namespace {

using Texts = std::vector<std::string>;

// Moves the grid's current cell as the window reports a move of its own.
class FakeGridWindow final : public BatchGridControlView {
public:
    std::string ClipboardText() const override { return clipboard; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    // Calls back into the control before returning, so the model's current cell and one-cell
    // selection are already updated when OnKey returns and a test reads them.
    void MoveCurrentTo(int column, int row) override {
        control->OnCurrentCellChanged(column, row);
        control->OnSelectionChanged(column, row, column, row);
    }
    void FocusNextControl() override { ++focusPassedOn; }

    // Stays null until the fixture's constructor sets it, which has to happen before the first
    // MoveCurrentTo.
    BatchGridControlEvents* control = nullptr;
    std::string clipboard;
    int focusPassedOn = 0;
};

class RecordingListener final : public BatchGridListener {
public:
    void OnCellsChanged(int r1, int r2, int c1, int c2) override {
        // Rows come before columns here, the reverse of the grid's (column, row) calls: rows 1-2
        // of columns 2-3 are recorded as "cells 1-2 2-3".
        events.push_back("cells " + std::to_string(r1) + "-" + std::to_string(r2) + " " + std::to_string(c1) + "-" +
                         std::to_string(c2));
    }
    void OnSaveRequested() override { events.push_back("save"); }
    void OnOpenRequested() override { events.push_back("open"); }
    void OnRowReset() override { events.push_back("reset"); }
    void OnGotFocus() override { events.push_back("focus"); }
    void OnValidate(bool&) override { events.push_back("validate"); }
    std::vector<std::string> events;
};

class BatchGridControlTest : public ::testing::Test {
protected:
    // The control takes the window by reference and the window needs the control back, so the
    // second half of that loop is closed here, once both exist.
    BatchGridControlTest() {
        window_.control = &control_;
        grid_.SetListener(&listener_);
    }
    // Leaves count + 1 rows in the grid, because the empty new row stays below the added ones. The
    // tab-separated text fills columns 1 to 3.
    void Rows(int count) {
        for (int i = 1; i <= count; ++i) grid_.AddRowText("Cover\t/d/" + std::to_string(i) + "\t/o/" + std::to_string(i));
    }
    // Column first, the same order as the pairs in the test cases.
    std::pair<int, int> Current() const { return {grid_.CurrentCol(), grid_.CurrentRow()}; }

    BatchGridModel grid_;
    FakeGridWindow window_;
    RecordingListener listener_;
    // Declared last because it binds to grid_ and window_, which must be constructed before it and
    // outlive it.
    BatchGridControl control_{grid_, window_};
};

TEST_F(BatchGridControlTest, EnterMovesDownAndTabAcrossIntoTheNextRow) {
    Rows(1);
    struct Case {
        GridKey key;
        std::pair<int, int> from, to;
    };
    // Pairs are (column, row). With one filled row the new row is row 2, so Tab from (8, 1) wraps
    // to (1, 2), and BackTab takes the same step back.
    const Case cases[] = {
        {GridKey::Enter, {3, 1}, {3, 2}},   {GridKey::Enter, {3, 2}, {3, 2}},  // the new row is the last
        {GridKey::Tab, {3, 1}, {4, 1}},     {GridKey::Tab, {8, 1}, {1, 2}},
        {GridKey::BackTab, {1, 2}, {8, 1}}, {GridKey::BackTab, {1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        // Places the cell afresh, so a case does not depend on where the one before it ended.
        window_.MoveCurrentTo(c.from.first, c.from.second);
        EXPECT_TRUE(control_.OnKey(c.key));
        EXPECT_EQ(Current(), c.to) << c.from.first << "," << c.from.second;
    }
    // Column 8 of row 2 is the grid's last cell, with nowhere left for Tab to go.
    window_.MoveCurrentTo(8, 2);
    control_.OnKey(GridKey::Tab);
    EXPECT_EQ(window_.focusPassedOn, 1) << "past the last cell the focus leaves the grid";
    EXPECT_FALSE(control_.OnKey(GridKey::Other)) << "arrows and F2 are the table's";
}

// A block copied from a spreadsheet or a text editor: three rows of eight
// cells land in three new rows.
TEST_F(BatchGridControlTest, APastedBlockFillsRowsAndACopiedOneReadsBackTheSame) {
    // Seven tabs make eight cells, so the blank trailing cells need their tabs too.
    window_.clipboard =
        "Grid\t/d/a\t/o/a\t/p.prj\tNearest\t30\t1\t2\r\n"
        "Grid\t/d/b\t/o/b\t/p.prj\tBilinear\t\t\t\r\n"
        "Cover\t/d/c\t/o/c\t/p.prj\t\t\t\t\r\n";
    // No cell was chosen beforehand, so the paste starts at the first one. Rows 1 to 3 are filled
    // and a fresh new row brings the count to 4.
    control_.OnKey(GridKey::Paste);
    ASSERT_EQ(grid_.RowCount(), 4);
    EXPECT_EQ(grid_.GetSelectedRowText(1), (Texts{"Grid", "/d/a", "/o/a", "/p.prj", "Nearest", "30", "1", "2"}));
    EXPECT_EQ(grid_.GetCellValue(5, 2), "Bilinear");
    EXPECT_EQ(grid_.GetCellValue(1, 3), "Cover");
    // The whole block is reported as one change, not as one per cell or row.
    EXPECT_EQ(listener_.events, Texts{"cells 1-3 1-8"});

    // Nothing is selected between the two keys, so this copy works on the selection that the paste
    // left behind.
    control_.OnKey(GridKey::Copy);
    const GridBlockLines copied = TextToBlock(window_.clipboard);
    ASSERT_EQ(copied.size(), 3u);
    EXPECT_EQ(copied[0], (Texts{"Grid", "/d/a", "/o/a", "/p.prj", "Nearest", "30", "1", "2"}));
    EXPECT_EQ(copied[2], (Texts{"Cover", "/d/c", "/o/c", "/p.prj", "", "", "", ""}));

    // One column by two lines pasted at column 3, row 2 reaches rows 2 and 3, and row 1 keeps its
    // value.
    window_.MoveCurrentTo(3, 2);
    window_.clipboard = "/o/x\n/o/y\n";  // a column from a text editor
    control_.OnMenuCommand(GridMenuCommand::Paste);
    EXPECT_EQ(grid_.GetCellValue(3, 2), "/o/x");
    EXPECT_EQ(grid_.GetCellValue(3, 3), "/o/y");
    EXPECT_EQ(grid_.GetCellValue(3, 1), "/o/a");
}

TEST_F(BatchGridControlTest, DeleteClearsTheSelectedCells) {
    Rows(3);
    // The arguments are start column, start row, end column, end row: columns 2-3 of rows 1-2.
    control_.OnSelectionChanged(2, 1, 3, 2);
    control_.OnKey(GridKey::Delete);
    EXPECT_EQ(grid_.GetCellValue(2, 1), "");
    EXPECT_EQ(grid_.GetCellValue(3, 2), "");
    EXPECT_EQ(grid_.GetCellValue(2, 3), "/d/3");
    EXPECT_EQ(listener_.events, Texts{"cells 1-2 2-3"});
}

TEST_F(BatchGridControlTest, TheContextMenusCommands) {
    Rows(2);
    window_.MoveCurrentTo(1, 3);  // the new row
    EXPECT_FALSE(control_.IsMenuCommandEnabled(GridMenuCommand::ResetRow));
    EXPECT_FALSE(control_.IsMenuCommandEnabled(GridMenuCommand::DeleteRows));
    EXPECT_FALSE(control_.IsMenuCommandEnabled(GridMenuCommand::Paste)) << "an empty clipboard";
    // Sent although the command is disabled: the handler itself must leave the new row alone, so
    // the count stays 3.
    control_.OnMenuCommand(GridMenuCommand::DeleteRows);
    EXPECT_EQ(grid_.RowCount(), 3);

    // Row 1 is reset and then deleted, which moves the old row 2 up; "/d/2" is therefore found in
    // row 1 afterwards.
    window_.MoveCurrentTo(2, 1);
    control_.OnMenuCommand(GridMenuCommand::ResetRow);
    EXPECT_EQ(grid_.GetSelectedRowText(1), grid_.GetDefValColl());
    control_.OnMenuCommand(GridMenuCommand::DeleteRows);
    EXPECT_EQ(grid_.RowCount(), 2);
    EXPECT_EQ(grid_.GetCellValue(2, 1), "/d/2");
    control_.OnMenuCommand(GridMenuCommand::SaveScript);
    control_.OnMenuCommand(GridMenuCommand::OpenScript);
    control_.OnFocusIn();
    control_.OnFocusOut();
    // The exact list also shows that neither delete command raised one of the recorded events.
    EXPECT_EQ(listener_.events, (Texts{"reset", "save", "open", "focus", "validate"}));
}

TEST(GridBlockText, LinesAndCells) {
    // A line end closes its line and does not open another, so "b\n" adds one line. A blank line
    // in between is kept as one empty cell, and a trailing tab yields an empty last cell.
    EXPECT_TRUE(TextToBlock("").empty());
    EXPECT_EQ(TextToBlock("a\tb"), (GridBlockLines{{"a", "b"}}));
    EXPECT_EQ(TextToBlock("a\r\n\r\nb\n"), (GridBlockLines{{"a"}, {""}, {"b"}}));
    EXPECT_EQ(TextToBlock("a\t\n"), (GridBlockLines{{"a", ""}}));
}

}  // namespace
}  // namespace quarnet
