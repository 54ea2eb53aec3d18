#include <gtest/gtest.h>

#include "batch/BatchGridListener.h"
#include "batch/BatchGridModel.h"
#include "batch/BatchGridObserver.h"

namespace quarnet {
namespace {

using Texts = std::vector<std::string>;

TEST(BatchGridModel, DesignSettingsOfTheProjectGrid) {
    BatchGridModel grid;
    EXPECT_EQ(grid.ColCount(), 8);
    EXPECT_EQ(grid.ToolName(), "Project");
    EXPECT_EQ(grid.GetDefValColl(), (Texts{"Cover", "", "", "", "", "", "", ""}));
    EXPECT_EQ(grid.ColWidths(), (std::array<int, 8>{10, 15, 15, 15, 15, 10, 10, 10}));
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(grid.ColRequired(c), c <= 4) << c;
    EXPECT_EQ(grid.ColLocks(), "\r\nR\r\nW\r\nR\r\n\r\n\r\n\r\n");
    grid.SetColCaptions("Typ\r\nEingabe\r\nAusgabe\r\nPrj-Datei\r\nVerfahren\r\nZelle\r\nX\r\nY\r\n");
    EXPECT_EQ(grid.ColCaptions().front(), "Typ");
    EXPECT_EQ(grid.ColCaptions().back(), "Y");
}

TEST(BatchGridModel, TheNewRowAlwaysFollowsTheDataRows) {
    BatchGridModel grid;
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.GetSelectedRowText(1), Texts(8, ""));
    grid.SetCellValue("", 2, 1);
    EXPECT_EQ(grid.RowCount(), 1) << "an empty value leaves the new row new";
    grid.SetActiveRowValue("/data/roads", 2);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.GetLastRow(), 2);
    EXPECT_EQ(grid.GetSelectedRowText(1), (Texts{"Cover", "/data/roads", "", "", "", "", "", ""}));
    grid.AddRowText("Grid\t/d/dem\t/o/dem\t/p/a.prj\tBilinear\t30\t0\t0");
    grid.AddRowText("Cover\t/d/c");
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.GetCellValue(5, 2), "Bilinear");
    EXPECT_EQ(grid.GetCellValue(3, 3), "");
    grid.DeleteRow(1);
    EXPECT_EQ(grid.GetCellValue(1, 1), "Grid");
    EXPECT_THROW(grid.GetCellValue(9, 1), std::out_of_range);
    EXPECT_THROW(grid.SetCellValue("x", 1, 5), std::out_of_range);
    EXPECT_THROW(grid.GetCellValue(1, 0), std::out_of_range);
}

TEST(BatchGridModel, RequestTexts) {
    BatchGridModel grid;
    grid.AddRowText("Grid\t/d/dem\t/o/dem\t/p/a.prj");
    grid.AddRowText("Cover\t/d/roads\t/o/roads\t/p/a.prj\t\t\t\t");
    grid.AddRowText("Grid\t/d/dem2\t/o/dem2\t/p/a.prj\tCubic\t2,5\t10\t20");
    EXPECT_EQ(grid.ReturnRowCommand(1, 8, 1), (Texts{"Grid /d/dem /o/dem /p/a.prj # # # #"}));
    EXPECT_EQ(grid.ReturnRowCommand(3, 8, 1), (Texts{"Grid /d/dem2 /o/dem2 /p/a.prj Cubic 2,5 10 20"}));
    EXPECT_EQ(grid.ReturnRowCommand(2, 4, 1), (Texts{"Cover /d/roads /o/roads /p/a.prj"}));
    EXPECT_EQ(grid.ReturnRowCommand(4, 8, 1), std::nullopt) << "the new row forms no request";
    EXPECT_EQ(grid.ReturnBatchCommands(8, 1)->size(), 3u);
    EXPECT_EQ(grid.ReturnCmdsCollection("\r\n", 3, 3), (Texts{"/o/dem", "/o/roads", "/o/dem2"}));
    EXPECT_EQ(grid.ReturnCmdsCollection(" ", 5, 6), (Texts{"# #", "# #", "Cubic 2,5"}));
    EXPECT_TRUE(grid.ColumnHasValues(2));
    EXPECT_FALSE(grid.ColumnHasValues(5));

    grid.SetCellValue("", 3, 2);  // a required cell emptied
    EXPECT_EQ(grid.ReturnRowCommand(2, 8, 1), std::nullopt);
    EXPECT_EQ(grid.ReturnBatchCommands(8, 1), std::nullopt);
    EXPECT_EQ(grid.CurrentRow(), 2);
    EXPECT_EQ(grid.CurrentCol(), 3);
    EXPECT_FALSE(grid.ColumnHasValues(3));
    EXPECT_EQ(BatchGridModel().ReturnBatchCommands(8, 1), std::nullopt);
    EXPECT_FALSE(BatchGridModel().ColumnHasValues(2));
}

TEST(BatchGridModel, TheUnsetTextOfAnOptionalCellReadsAsUnset) {
    BatchGridModel grid;
    grid.SetUnsetText("<optional>");
    grid.AddRowText("Grid\t/d/dem\t/o/dem\t/p/a.prj\tNearest\t<optional>\t<optional>\t<optional>");
    grid.AddRowText("Grid\t/d/<optional>\t/o/dem2\t/p/a.prj\tNearest\t30\t<optional>\t<optional>");
    EXPECT_EQ(grid.ReturnRowCommand(1, 8, 1), (Texts{"Grid /d/dem /o/dem /p/a.prj Nearest # # #"}));
    EXPECT_EQ(grid.ReturnRowCommand(2, 8, 1), (Texts{"Grid /d/<optional> /o/dem2 /p/a.prj Nearest 30 # #"}))
        << "only whole optional cells are unset";
}

// A value that would fall apart into words, or carry the next words along,
// forms no request; values given one by one stay whole.
TEST(BatchGridModel, NoValueSpillsIntoTheNextWord) {
    BatchGridModel grid;
    grid.AddRowValues({"Grid", "/d/dem\t/o/x\t/p/b.prj", "/o/dem", "/p/a.prj"});
    EXPECT_EQ(grid.GetCellValue(2, 1), "/d/dem\t/o/x\t/p/b.prj");
    EXPECT_EQ(grid.GetCellValue(3, 1), "/o/dem");
    EXPECT_EQ(grid.ReturnRowCommand(1, 8, 1), std::nullopt);
    grid.AddRowValues({"Grid", "/d/a b", "/o/dem", "/p/a.prj"});
    EXPECT_EQ(grid.ReturnRowCommand(2, 8, 1), std::nullopt);
    grid.AddRowValues({"Cover", "/d/roads", "/o/roads", "/p/a.prj\n"});
    EXPECT_EQ(grid.ReturnRowCommand(3, 4, 1), std::nullopt);
    grid.AddRowValues({"Cover", "/d/roads", "/o/roads", "/p/a.prj"});
    EXPECT_EQ(grid.ReturnRowCommand(4, 8, 1), (Texts{"Cover /d/roads /o/roads /p/a.prj # # # #"}));
}

TEST(BatchGridModel, HighlightsMarkBlocksAndRows) {
    BatchGridModel grid;
    for (int i = 0; i < 3; ++i) grid.AddRowText("Cover\ta\tb\tc");
    grid.HighLightCells(3, 3, 3, 1);
    EXPECT_TRUE(grid.IsHighlighted(3, 1));
    EXPECT_TRUE(grid.IsHighlighted(3, 3));
    EXPECT_FALSE(grid.IsHighlighted(2, 2));
    grid.HighLightRow(2);
    EXPECT_TRUE(grid.IsHighlighted(8, 2));
    grid.ClearHighlights();
    EXPECT_FALSE(grid.IsHighlighted(3, 1));
}

class RecordingListener final : public BatchGridListener {
public:
    void OnGotFocus() override { events.push_back("focus " + std::to_string(grid->ChangeCount())); }
    void OnValidate(bool& cancel) override {
        events.push_back("validate");
        cancel = cancelLeave;
    }
    void OnRowSelected(const Texts& values) override { events.push_back("row " + values[1]); }
    void OnColumnsSelected(int first, int last) override {
        events.push_back("columns " + std::to_string(first) + "-" + std::to_string(last));
    }
    void OnRowReset() override { events.push_back("reset"); }
    void OnCurrentRowChanged(const Texts& values) override { events.push_back("current " + values[1]); }
    void OnSaveRequested() override { events.push_back("save"); }
    void OnOpenRequested() override { events.push_back("open"); }
    void OnCellsChanged(int r1, int r2, int c1, int c2) override {
        events.push_back("cells " + std::to_string(r1) + "," + std::to_string(r2) + "," + std::to_string(c1) + "," +
                         std::to_string(c2));
    }
    std::vector<std::string> events;
    BatchGridModel* grid = nullptr;
    bool cancelLeave = false;
};

TEST(BatchGridModel, UserActionsRaiseTheirEventsAndDialogCallsNone) {
    BatchGridModel grid;
    RecordingListener listener;
    listener.grid = &grid;
    grid.SetListener(&listener);
    grid.AddRowText("Cover\t/d/a\t/o/a\t/p.prj");
    grid.SelectRow(1);
    grid.SetActiveRowValue("/d/b", 2);
    EXPECT_TRUE(listener.events.empty());

    grid.UserFocus();
    EXPECT_EQ(grid.ChangeCount(), 0);
    grid.UserEditCell(3, 1, "/o/b");
    EXPECT_EQ(grid.ChangeCount(), 1);
    grid.UserSelectRow(1);
    EXPECT_EQ(grid.SelStartCol(), 1);
    EXPECT_EQ(grid.SelEndCol(), 8);
    grid.UserSelectColumns(6, 4);
    EXPECT_EQ(grid.SelStartCol(), 4);
    grid.UserResetRow();
    grid.UserRequestSave();
    grid.UserRequestOpen();
    EXPECT_TRUE(grid.UserLeave());
    listener.cancelLeave = true;
    EXPECT_FALSE(grid.UserLeave());
    EXPECT_EQ(listener.events, (std::vector<std::string>{"focus 2", "cells 1,1,3,3", "row /d/b", "columns 4-6", "reset",
                                                         "save", "open", "validate", "validate"}));
}


// The user's edits of blocks: a pasted block reaching the new row adds rows,
// cleared cells take their defaults, deleted rows go and the new row stays.
TEST(BatchGridModel, PastingClearingAndDeletingBlocks) {
    BatchGridModel grid;
    RecordingListener listener;
    listener.grid = &grid;
    grid.SetListener(&listener);
    grid.AddRowText("Cover\t/d/a\t/o/a\t/p.prj");
    grid.UserPasteBlock(1, 2, {{"Grid", "/d/b", "/o/b", "/p.prj", "Cubic", "30", "1", "2"},
                               {"", "/d/c", "/o/c", "/p.prj"},
                               {"Grid", "/d/d", "/o/d", "/p.prj", "Nearest", "", "", "", "dropped"}});
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.GetSelectedRowText(2), (Texts{"Grid", "/d/b", "/o/b", "/p.prj", "Cubic", "30", "1", "2"}));
    EXPECT_EQ(grid.GetCellValue(1, 3), "Cover") << "an empty pasted cell of a new row takes the default";
    EXPECT_EQ(grid.GetCellValue(8, 4), "");
    EXPECT_EQ(grid.SelStartRow(), 2);
    EXPECT_EQ(grid.SelEndRow(), 4);
    EXPECT_EQ(grid.SelEndCol(), 8);

    grid.UserPasteBlock(3, 1, {{"/o/x"}, {"/o/y"}});
    EXPECT_EQ(grid.GetCellValue(3, 1), "/o/x");
    EXPECT_EQ(grid.GetCellValue(3, 2), "/o/y");
    EXPECT_EQ(grid.GetCellValue(2, 2), "/d/b") << "only the pasted cells change";

    grid.HighLightCells(1, 1, 1, 1);
    grid.UserSelectBlock(1, 1, 2, 2);
    grid.UserClearBlock();
    EXPECT_EQ(grid.GetCellValue(1, 2), "Cover");
    EXPECT_EQ(grid.GetCellValue(2, 1), "");
    EXPECT_FALSE(grid.IsHighlighted(1, 1)) << "a cell given a new value loses its mark";

    grid.UserSelectBlock(1, 2, 8, 3);
    grid.UserDeleteRows();
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.GetCellValue(2, 2), "/d/d");
    EXPECT_EQ(grid.CurrentRow(), 2);
    grid.UserSelectBlock(1, 2, 8, 3);  // a data row and the new row
    grid.UserDeleteRows();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.CurrentRow(), 2) << "the new row";
    EXPECT_EQ(listener.events, (std::vector<std::string>{"cells 2,4,1,8", "cells 1,2,3,3", "cells 1,2,1,2",
                                                         "current /d/d", "current "}));
}

TEST(BatchGridModel, MovingIntoAnotherRowRaisesItsEvent) {
    BatchGridModel grid;
    RecordingListener listener;
    listener.grid = &grid;
    grid.SetListener(&listener);
    grid.AddRowText("Cover\t/d/a");
    grid.AddRowText("Cover\t/d/b");
    grid.UserMoveTo(3, 1);
    grid.UserMoveTo(2, 2);
    grid.UserMoveTo(5, 2);
    EXPECT_EQ(grid.CurrentCol(), 5);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"current /d/b"}));
}

// What a window showing the grid hears, whoever changes it.
TEST(BatchGridModel, TheWindowHearsOfEveryChange) {
    class Recorder final : public BatchGridObserver {
    public:
        void RowsAboutToBeInserted(int first, int last) override { Note("insert", first, last); }
        void RowsInserted() override {}
        void RowsAboutToBeRemoved(int first, int last) override { Note("remove", first, last); }
        void RowsRemoved() override {}
        void GridAboutToBeReset() override { notes.push_back("reset"); }
        void GridReset() override {}
        void CellsChanged(int c1, int r1, int c2, int r2) override {
            notes.push_back("cells " + std::to_string(c1) + "," + std::to_string(r1) + "-" + std::to_string(c2) + "," +
                            std::to_string(r2));
        }
        void CaptionsChanged() override { notes.push_back("captions"); }
        void SelectionChanged() override { notes.push_back("selection"); }
        void GridDestroyed() override {}
        void Note(const char* what, int first, int last) {
            notes.push_back(std::string(what) + " " + std::to_string(first) + "-" + std::to_string(last));
        }
        std::vector<std::string> notes;
    } recorder;
    BatchGridModel grid;
    grid.SetObserver(&recorder);
    grid.SetActiveRowValue("/d/a", 2);  // typed into the new row
    grid.AddRowText("Cover\t/d/b");
    grid.SetCellValue("/o/b", 3, 2);
    grid.HighLightRow(2);
    grid.SelectRow(1);
    grid.DeleteRow(1);
    grid.InitGrid();
    EXPECT_EQ(recorder.notes, (std::vector<std::string>{"insert 2-2", "cells 1,1-8,1", "insert 2-2", "cells 3,2-3,2",
                                                        "cells 1,2-8,2", "selection", "remove 1-1", "selection",
                                                        "reset"}));
}

}  // namespace
}  // namespace quarnet
