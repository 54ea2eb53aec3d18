// The main dialog's controller on its real window, driven with keys as a
// user drives it (offscreen): which focus change runs which check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "dialog/QuarnetDialog.h"
#include "dialog/qt/FrmQuarnet.h"
#include "platform/grid/qt/CtlBatch.h"
#include "platform/objects/NameFactory.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/QtWaits.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;

// Each test starts from a loaded, visible and active dialog. The constructor wires the window's
// events to the controller, loads it, gives it the bench's engine and shows it, and the tests then
// only send keys, clicks and drops.
class ProjectDialogQtTest : public ::testing::Test {
protected:
    ProjectDialogQtTest() : window_(bench_.host.registry), dialog_(window_, bench_.Services()) {
        window_.SetEvents(&dialog_);
        dialog_.Load();
        dialog_.VelInit(bench_.engine);
        dialog_.Show(0);
        // Qt reports a focus widget only for the active window, so the focus checks below depend
        // on this wait.
        EXPECT_TRUE(ActivateAndWait(window_));
    }
    // dialog_ is declared after window_ and so is destroyed first. Without this reset the window
    // would still hold a pointer to a dead controller while it is torn down.
    ~ProjectDialogQtTest() override { window_.SetEvents(nullptr); }

    QWidget* W(C control) { return window_.Widget(control); }
    // Leaves the focus in the field, so a check tied to leaving it is still pending on return.
    // Taking the focus can itself set off the check of the field that had it before.
    void TypeInto(C control, const QString& text) {
        W(control)->setFocus();
        QTest::keyClicks(W(control), text);
    }

    // The order of these members matters: dir_ and boxes_ refer into bench_, window_ takes its
    // registry, and dialog_ takes both window_ and its services. Destruction runs the other way
    // round.
    DialogServicesBench bench_;
    const std::filesystem::path& dir_ = bench_.dir.Path();
    RecordingMessageBoxService& boxes_ = bench_.boxes;
    FrmQuarnet window_;
    QuarnetDialog dialog_;
};

TEST_F(ProjectDialogQtTest, TabFromTheInputChecksItAtItsBrowseButton) {
    TypeInto(C::txtInDataset, (dir_ / "nothing").c_str());
    QTest::keyClick(W(C::txtInDataset), Qt::Key_Tab);
    ASSERT_EQ(boxes_.Shown().size(), 1u) << "the browse button reacts to the focus";
    EXPECT_EQ(window_.Text(C::txtInDataset), "");
    // The Tab had already moved the focus on, so the check must also bring it back, not just clear
    // the text.
    EXPECT_EQ(QApplication::focusWidget(), W(C::txtInDataset)) << "the refused field has the focus again";
}

TEST_F(ProjectDialogQtTest, TabFromTheProjectionFileWaitsForAReactingControl) {
    TypeInto(C::txtPrjFile, (dir_ / "missing.prj").c_str());
    QTest::keyClick(W(C::txtPrjFile), Qt::Key_Tab);
    // The first Tab only reaches the browse button and the wrong path is still in the field. The
    // second Tab goes on to a control that does check, and only then is the path refused and
    // cleared.
    EXPECT_EQ(QApplication::focusWidget(), W(C::cmdGetPrjFile));
    EXPECT_TRUE(boxes_.Shown().empty()) << "its browse button does not check";
    QTest::keyClick(W(C::cmdGetPrjFile), Qt::Key_Tab);
    EXPECT_EQ(boxes_.Shown().size(), 1u) << "the option buttons do";
    EXPECT_EQ(window_.Text(C::txtPrjFile), "");
}

TEST_F(ProjectDialogQtTest, EnterInTheOutputChecksIt) {
    const auto taken = MakeGrid(dir_, "taken");
    TypeInto(C::txtOutDataset, taken.c_str());
    QTest::keyClick(W(C::txtOutDataset), Qt::Key_Return);
    EXPECT_EQ(boxes_.Shown().size(), 1u) << "an existing output is refused";
    EXPECT_EQ(window_.Text(C::txtOutDataset), "");
    // Return runs the check without closing the dialog, so the user can type another output at
    // once.
    EXPECT_TRUE(dialog_.IsLoaded());
}

TEST_F(ProjectDialogQtTest, AWiderWindowWidensThePathFieldsAndMovesTheButtons) {
    const int field = W(C::txtInDataset)->width();
    const int browse = W(C::cmdGetInDataset)->x();
    // x() counts from the widget's own parent, which need not be the window. Mapping the point to
    // the window gives a position that can be compared before and after the resize.
    const int ok = W(C::cmdOK)->mapTo(&window_, QPoint(0, 0)).x();
    window_.resize(window_.width() + 100, window_.height());
    EXPECT_EQ(W(C::txtInDataset)->width(), field + 100);
    EXPECT_EQ(W(C::cmdGetInDataset)->x(), browse + 100);
    EXPECT_EQ(W(C::cmdOK)->mapTo(&window_, QPoint(0, 0)).x(), ok + 100);
    // An odd width has no exact half in whole pixels, hence the tolerance of 1.
    EXPECT_NEAR(W(C::txtCellSize)->width(), W(C::txtInDataset)->width() / 2, 1) << "half the path field";
}

TEST_F(ProjectDialogQtTest, EscapeCancels) {
    TypeInto(C::txtInDataset, "x");
    QTest::keyClick(W(C::txtInDataset), Qt::Key_Escape);
    EXPECT_FALSE(dialog_.IsLoaded());
    EXPECT_FALSE(window_.isVisible());
    // Cancelling must also reset the stored running flag, not just hide the window.
    EXPECT_EQ(bench_.Setting("ToolCurrentlyRunning"), "0");
}

// Drops on the real input field: what the catalog drags and what a file
// manager drags.
TEST_F(ProjectDialogQtTest, DatasetNamesAndFileListsDroppedOnTheInputField) {
    // Plays the two steps of a Qt drag. The drop is sent only after the field accepts the enter
    // event, so the result tells whether the drag was accepted, not what the drop did with the
    // data.
    const auto drop = [&](QMimeData& data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(W(C::txtInDataset), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(W(C::txtInDataset), &dropped);
        return true;
    };
    const auto roads = MakeCoverage(dir_ / "data", "roads");
    const auto elev = MakeGrid(dir_ / "data", "elev");
    QMimeData names;
    const std::string packed = ostrel::NameFactory::Pack({CoverageNameOf(roads), GridNameOf(elev)});
    // The size is passed explicitly so that the packed bytes arrive whole even if one of them is
    // zero.
    names.setData(ostrel::NameFactory::kMimeType, QByteArray(packed.data(), static_cast<qsizetype>(packed.size())));
    ASSERT_TRUE(drop(names));
    EXPECT_EQ(window_.Text(C::txtInDataset), elev.string()) << "the fields show the last dataset";
    // Two names in one drop switch to batch mode. Each fills a row in the order it was packed: the
    // coverage is row 1 and the grid row 2. Cells are addressed by column first, then row, both
    // from 1.
    EXPECT_TRUE(dialog_.BatchMode());
    EXPECT_EQ(dialog_.Grid().GetCellValue(1, 1), "Cover");
    EXPECT_EQ(dialog_.Grid().GetCellValue(2, 2), elev.string());

    // The first controller is already in batch mode with two rows, so the file drop gets a new one
    // on the same window. Events must point to it before the drop is sent.
    QuarnetDialog fresh(window_, bench_.Services());
    window_.SetEvents(&fresh);
    fresh.Load();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(elev.string()))});
    ASSERT_TRUE(drop(files));
    EXPECT_EQ(window_.Text(C::txtInDataset), elev.string());
    EXPECT_EQ(fresh.Grid().GetCellValue(1, 1), "Grid");
    EXPECT_TRUE(W(C::txtCellSize)->isEnabled());
    QMimeData text;
    text.setText("/data/dem");
    EXPECT_FALSE(drop(text)) << "plain text is no dataset";
    // The window outlives this local controller, so its events go back to dialog_ before fresh
    // goes out of scope.
    window_.SetEvents(&dialog_);
    fresh.Unload();
}


// The real grid control in batch mode: a cell typed in is checked as it is
// left, and a field edited before the grid gets the focus is checked then.
TEST_F(ProjectDialogQtTest, TheGridsEditsAndItsFocusRunTheChecks) {
    const auto grid = MakeGrid(dir_ / "data", "dem");
    const auto taken = MakeGrid(dir_ / "data", "taken");
    // Tabs separate the cells: the type in column 1, the input in column 2. Column 3, the output,
    // stays empty and is typed in below.
    dialog_.Grid().AddRowText("Grid\t" + grid.string());
    QTest::mouseClick(W(C::cmdBatch), Qt::LeftButton);
    ASSERT_TRUE(dialog_.BatchMode());
    auto* ctl = static_cast<CtlBatch*>(W(C::ctlBatch1));
    ASSERT_TRUE(ctl->isVisible());
    ASSERT_EQ(ctl->model()->rowCount(), 2) << "the row and the new row";

    // Takes column and row from 1, as the grid's own cell calls do, while the Qt model counts from
    // 0: clickCell(3, 1) hits index(0, 2). The click goes to the viewport because visualRect gives
    // viewport coordinates.
    const auto clickCell = [&](int column, int row) {
        QTest::mouseClick(ctl->viewport(), Qt::LeftButton, Qt::NoModifier,
                          ctl->visualRect(ctl->model()->index(row - 1, column - 1)).center());
    };
    clickCell(3, 1);
    for (const QChar c : QString::fromStdString(taken.string())) {
        // The focus widget is looked up again for each character, since the first key can open a
        // cell editor that takes the focus.
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Qt's standard item delegates commit on Enter through a queued call, so the check may not
    // have run until pending events are processed.
    QApplication::processEvents();
    ASSERT_EQ(boxes_.Shown().size(), 1u) << "an existing output is refused";
    EXPECT_EQ(dialog_.Grid().GetCellValue(3, 1), "");
    EXPECT_TRUE(dialog_.Grid().IsHighlighted(3, 1));

    clickCell(2, 1);
    EXPECT_EQ(window_.Text(C::txtInDataset), grid.string()) << "the fields show the current row";
    TypeInto(C::txtOutDataset, taken.c_str());
    clickCell(1, 1);
    // The count includes the refusal of the typed cell above, so this click adds exactly one box.
    EXPECT_EQ(boxes_.Shown().size(), 2u) << "the grid's focus checked the edited output";
    EXPECT_EQ(window_.Text(C::txtOutDataset), "");
}

}  // namespace
}  // namespace quarnet
