// The batch grid control on its real widgets, driven with keys and the
// clipboard as a user drives a spreadsheet (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "batch/BatchGridListener.h"
#include "batch/BatchGridModel.h"
#include "platform/grid/qt/BatchGridTableModel.h"
#include "platform/grid/qt/CtlBatch.h"
#include "tests/support/QtWaits.h"

namespace quarnet {
namespace {

using Texts = std::vector<std::string>;

// Drives CtlBatch with simulated clicks, keys and clipboard text, and checks each result in three
// places: the BatchGridModel behind it, the Qt table model it shows, and the events its listener
// received. Input goes to whichever widget has the focus, the control or its open cell editor; the
// edit then reaches the grid, which tells the listener. The listener may answer by moving the
// current cell, and the control has to follow. The grid counts from 1 and takes the column first,
// while Qt indexes count from 0 and take the row first, so grid cell (4, 2) is index(1, 3).
class RecordingListener final : public BatchGridListener {
public:
    void OnGotFocus() override { events.push_back("focus"); }
    void OnValidate(bool&) override { events.push_back("validate"); }
    // Values count from 0, so values[1] is column 2, the path; selecting the row of "/d/2" logs
    // "row /d/2".
    void OnRowSelected(const Texts& values) override { events.push_back("row " + values[1]); }
    void OnSaveRequested() override { events.push_back("save"); }
    // Rows come before columns here, so an edit of column 2 in row 1 logs "cells 1-1 2-2".
    void OnCellsChanged(int r1, int r2, int c1, int c2) override {
        events.push_back("cells " + std::to_string(r1) + "-" + std::to_string(r2) + " " + std::to_string(c1) + "-" +
                         std::to_string(c2));
        // The answer runs inside the notification, after the event is logged, and gets the first
        // cell of the changed block, column first.
        if (answer) answer(c1, r1);
    }
    Texts events;
    // What the dialog does on a change: a refusal puts the user on the cell.
    std::function<void(int column, int row)> answer;
};

// The control in a window with one other field to leave it for.
class CtlBatchTest : public ::testing::Test {
protected:
    CtlBatchTest() {
        // The window owns the layout and both widgets as their parent, so the raw pointers are
        // never deleted here.
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(other_ = new QLineEdit(&window_));
        layout->addWidget(ctl_ = new CtlBatch(&window_));
        // Tests that compare the whole event list count from this point, so setting up the window
        // must not raise an event.
        grid_.SetListener(&listener_);
        ctl_->SetGrid(grid_);
        window_.resize(900, 400);
        // Until the window is active there is no focus widget to send keys to.
        EXPECT_TRUE(testing::ActivateAndWait(window_));
    }

    // The model the view shows, as opposed to grid_. Comparing the two catches a change that
    // reached the grid but not the screen.
    QAbstractItemModel* Table() const { return ctl_->model(); }
    void ClickCell(int column, int row) {
        const QRect cell = ctl_->visualRect(Table()->index(row - 1, column - 1));
        // Cells are drawn in the viewport and visualRect is in its coordinates, so the click must
        // go there and not to the control itself.
        QTest::mouseClick(ctl_->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // A key where the focus is; what it sets off later (an edit's end) runs too.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The focus widget is looked up for each key, because an earlier key may have opened or
        // closed an editor.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    }
    // Typed where the focus is: the first key opens the cell's editor, the
    // others go into it.
    void Type(const QString& text) {
        for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }

    QWidget window_;
    QLineEdit* other_ = nullptr;
    CtlBatch* ctl_ = nullptr;
    BatchGridModel grid_;
    RecordingListener listener_;
};

TEST_F(CtlBatchTest, TypingIntoTheNewRowAddsARow) {
    // An empty grid still counts one row, the new row marked "*". Row counts in these tests
    // therefore run one above the rows that hold data.
    ASSERT_EQ(Table()->rowCount(), 1);
    EXPECT_EQ(Table()->headerData(0, Qt::Vertical).toString(), "*");
    ClickCell(2, 1);
    Type("/d/dem");  // typing starts the edit
    Key(Qt::Key_Return);
    ASSERT_EQ(grid_.RowCount(), 2);
    // Only the path was typed; the type "Cover" was filled in by the grid. The single event below
    // still names just column 2.
    EXPECT_EQ(grid_.GetSelectedRowText(1), (Texts{"Cover", "/d/dem", "", "", "", "", "", ""}));
    EXPECT_EQ(Table()->rowCount(), 2);
    EXPECT_EQ(Table()->headerData(0, Qt::Vertical).toString(), "1");
    EXPECT_EQ(Table()->headerData(1, Qt::Vertical).toString(), "*");
    EXPECT_EQ(grid_.CurrentRow(), 2) << "Enter moved down, to the new row";
    EXPECT_EQ(grid_.CurrentCol(), 2);
    EXPECT_EQ(listener_.events, (Texts{"focus", "cells 1-1 2-2"}));
}

// Enter or Tab ending an edit moves on, unless the answer to the edit made a
// cell current: a refused value keeps the user on its cell.
TEST_F(CtlBatchTest, AnEditAnsweredByPuttingTheUserOnACellStaysThere) {
    // Tabs separate the columns, starting at column 1. Three rows leave a row below row 2 for
    // Enter to move to.
    for (int i = 1; i <= 3; ++i) grid_.AddRowText("Cover\t/d/" + std::to_string(i));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        ClickCell(4, 2);
        // Stands for a dialog that refuses the value: it makes the changed cell current again
        // while the edit is still being ended.
        listener_.answer = [this](int column, int row) { grid_.SetCurrentCell(column, row); };
        Type("/p/refused.prj");
        Key(key);
        EXPECT_EQ(grid_.CurrentRow(), 2) << key;
        EXPECT_EQ(grid_.CurrentCol(), 4) << key;
        EXPECT_EQ(ctl_->currentIndex(), Table()->index(1, 3)) << key;

        // No click follows, so this typing also shows that the focus stayed on the refused cell
        // and that a new edit can start there.
        listener_.answer = nullptr;
        Type("/p/a.prj");
        Key(key);
        // From column 4, row 2, Enter must reach row 3 and Tab column 5.
        EXPECT_EQ(key == Qt::Key_Return ? grid_.CurrentRow() : grid_.CurrentCol(), key == Qt::Key_Return ? 3 : 5)
            << "an edit taken as it is moves on";
    }
}

TEST_F(CtlBatchTest, PastingABlockFromTheClipboardFillsThreeRows) {
    // Each line has seven tabs for eight columns, empty ones included. The newline after the last
    // line must not add a row: three pasted rows and the new row make four.
    QApplication::clipboard()->setText(
        "Grid\t/d/a\t/o/a\t/p.prj\tNearest\t30\t1\t2\n"
        "Grid\t/d/b\t/o/b\t/p.prj\tCubic\t\t\t\n"
        "Cover\t/d/c\t/o/c\t/p.prj\t\t\t\t\n");
    ClickCell(1, 1);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(grid_.RowCount(), 4);
    EXPECT_EQ(Table()->rowCount(), 4);
    EXPECT_EQ(Table()->index(1, 4).data().toString(), "Cubic");
    EXPECT_EQ(grid_.GetSelectedRowText(3), (Texts{"Cover", "/d/c", "/o/c", "/p.prj", "", "", "", ""}));
    const QModelIndexList selected = ctl_->selectionModel()->selectedIndexes();
    // Three rows of eight columns. The copy below relies on this selection, as nothing is selected
    // in between.
    EXPECT_EQ(selected.size(), 24) << "the pasted block is selected";

    // Copied back out, as a spreadsheet would take it.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().split('\n').front(), "Grid\t/d/a\t/o/a\t/p.prj\tNearest\t30\t1\t2");
}

TEST_F(CtlBatchTest, KeysMoveAndDeleteAsInASpreadsheet) {
    for (int i = 1; i <= 3; ++i) grid_.AddRowText("Cover\t/d/" + std::to_string(i) + "\t/o/" + std::to_string(i));
    ClickCell(2, 1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(grid_.CurrentCol(), 3);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid_.CurrentRow(), 2);
    // Shift extends the selection from row 2 to row 3 in column 3, so Delete empties two cells and
    // leaves "/o/1" in row 1 alone.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid_.SelStartRow(), 2);
    EXPECT_EQ(grid_.SelEndRow(), 3);
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid_.GetCellValue(3, 2), "");
    EXPECT_EQ(grid_.GetCellValue(3, 3), "");
    EXPECT_EQ(grid_.GetCellValue(3, 1), "/o/1");
    // Two steps up bring the edit to row 1, as the changed value shows; Enter then moves on to row
    // 2.
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    Key(Qt::Key_F2);
    ASSERT_TRUE(ctl_->IsEditing()) << "F2 edits the cell";
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("/o/changed");
    Key(Qt::Key_Return);
    EXPECT_EQ(grid_.GetCellValue(3, 1), "/o/changed");
    EXPECT_EQ(grid_.CurrentRow(), 2);
}

TEST_F(CtlBatchTest, TheTypeAndMethodColumnsOfferTheirChoices) {
    grid_.AddRowText("Cover\t/d/a");
    // The empty first choice in column 5 lets a row have no method, as a Cover row does in the
    // paste test.
    for (const auto& [column, items] : {std::pair{1, QStringList{"Cover", "Grid"}},
                                        std::pair{5, QStringList{"", "Nearest", "Bilinear", "Cubic"}}}) {
        ClickCell(column, 1);
        Key(Qt::Key_F2);
        auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(list, nullptr) << column;
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
        EXPECT_EQ(shown, items) << column;
        const int choice = list->findText(column == 1 ? "Grid" : "Bilinear");
        list->setCurrentIndex(choice);
        // Qt sends activated for a user's choice but not for setCurrentIndex, so the test emits it
        // to act as the user.
        emit list->activated(choice);
        // Lets the end of the edit run before the next column is clicked.
        QApplication::processEvents();
    }
    EXPECT_EQ(grid_.GetCellValue(1, 1), "Grid");
    EXPECT_EQ(grid_.GetCellValue(5, 1), "Bilinear");
    EXPECT_FALSE(ctl_->IsEditing()) << "a choice ends the edit";
}

TEST_F(CtlBatchTest, HighlightedCellsAndRowsStandOut) {
    for (int i = 1; i <= 3; ++i) grid_.AddRowText("Grid\t/d/" + std::to_string(i));
    grid_.HighLightRow(2);
    // Both corners are given column first, so this marks the single cell at column 7, row 3; its
    // neighbour in column 6 is checked to be plain.
    grid_.HighLightCells(7, 3, 7, 3);
    // Returns the raw variant, since an invalid one is how the model says a cell has no background
    // of its own.
    const auto background = [&](int column, int row) {
        return Table()->index(row - 1, column - 1).data(Qt::BackgroundRole);
    };
    EXPECT_EQ(background(1, 2).value<QColor>(), BatchGridTableModel::kHighlightBackground);
    // Columns 1 and 8 are the two ends of the row, so the mark is checked to span its full width.
    EXPECT_EQ(background(8, 2).value<QColor>(), BatchGridTableModel::kHighlightBackground);
    EXPECT_TRUE(Table()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(background(7, 3).value<QColor>(), BatchGridTableModel::kHighlightBackground);
    EXPECT_FALSE(background(1, 1).isValid());
    EXPECT_FALSE(background(6, 3).isValid());
    ClickCell(7, 3);
    Type("5");
    Key(Qt::Key_Return);
    EXPECT_FALSE(background(7, 3).isValid()) << "a corrected cell loses its mark";
}

// Getting the focus and leaving raise their events; the cell editor taking
// the focus and giving it back raises none.
TEST_F(CtlBatchTest, FocusArrivesAndLeavesOncePerVisit) {
    grid_.AddRowText("Cover\t/d/a");
    ClickCell(2, 1);
    Key(Qt::Key_F2);
    Key(Qt::Key_Escape);
    // The control must have the focus back here, or moving to the other field would not count as
    // leaving it.
    EXPECT_EQ(QApplication::focusWidget(), ctl_);
    other_->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(listener_.events, (Texts{"focus", "validate"}));
}

TEST_F(CtlBatchTest, RowHeadersSelectRowsAndTheGridsSelectionShows) {
    for (int i = 1; i <= 3; ++i) grid_.AddRowText("Cover\t/d/" + std::to_string(i));
    const QHeaderView* rows = ctl_->verticalHeader();
    // Aims at the middle of section 1, which is grid row 2. Near a section's edge the header would
    // take the press as the start of a resize.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rows->width() / 2, rows->sectionViewportPosition(1) + rows->sectionSize(1) / 2));
    EXPECT_EQ(listener_.events.back(), "row /d/2");
    EXPECT_EQ(grid_.SelStartCol(), 1);
    EXPECT_EQ(grid_.SelEndCol(), 8);

    grid_.SetCurrentCell(4, 3);  // the dialog puts the user on a cell
    EXPECT_EQ(ctl_->currentIndex(), Table()->index(2, 3));
    // The single index shows that moving the current cell replaced the row selection rather than
    // adding to it.
    EXPECT_EQ(ctl_->selectionModel()->selectedIndexes(), QModelIndexList{Table()->index(2, 3)});
}

TEST_F(CtlBatchTest, TheContextMenuSavesOpensCopiesPastesResetsAndDeletes) {
    grid_.AddRowText("Cover\t/d/a");
    ClickCell(2, 1);
    // The menu is built but not shown, so its actions can be triggered without a popup waiting for
    // input.
    const std::unique_ptr<QMenu> menu = ctl_->ContextMenu();
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text();
    }
    EXPECT_EQ(texts, (QStringList{"&Save batch script...", "&Open batch script...", "&Copy", "&Paste", "&Reset row",
                                  "&Delete rows"}));
    menu->actions().front()->trigger();
    EXPECT_EQ(listener_.events.back(), "save");
    // Actions are picked by position, so saving must stay first and deleting last, with no
    // separator at either end.
    menu->actions().back()->trigger();
    EXPECT_EQ(grid_.RowCount(), 1) << "the row deleted";
}

}  // namespace
}  // namespace quarnet
