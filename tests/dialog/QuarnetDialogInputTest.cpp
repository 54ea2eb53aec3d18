// The dialog's input selection on a fake window: the three browse buttons,
// the builder, drops of catalog names and of file lists, leaving the input.
#include <gtest/gtest.h>

#include "datasets/ToolSettings.h"
#include "dialog/QuarnetDialog.h"
#include "platform/objects/NameFactory.h"
#include "resources/ResourceLibrary.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/DatasetFixtures.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;
using Row = BatchGridModel::Texts;

// Used where it lies, without a copy: no test here clicks OK, so no run gets to lock it.
const std::string kPrj = std::string(QUARNET_FIXTURES_DIR) + "/projection/albers.prj";

class QuarnetDialogInputTest : public ::testing::Test {
protected:
    // The tests start from a dialog already shown without datasets: single mode, one empty row.
    // The engine's variable is set before the dialog is shown.
    QuarnetDialogInputTest() {
        bench_.fakeEngine->variables["PRJ$UNITS"] = "METERS";
        dialog_.Show(0);
    }

    std::filesystem::path Data() const { return bench_.dir.Path() / "data"; }
    std::filesystem::path Grid(const std::string& name = "elev") { return MakeGrid(Data(), name); }
    std::filesystem::path Coverage(const std::string& name = "roads") { return MakeCoverage(Data(), name); }
    // The last message, or an empty text when there was none, so it can be used in a failure text
    // without asking an empty list for its last entry.
    std::string Shown() const { return bench_.boxes.Shown().empty() ? "" : bench_.boxes.Last().text; }
    // Column first, then row. Row 1 is the default because it is the request row that the fields
    // show in single mode.
    std::string Cell(int column, int row = 1) { return bench_.dialog.Grid().GetCellValue(column, row); }

    void DropNames(const ostrel::NameList& names) {
        dialog_.OnDrop(C::txtInDataset, FakeDropData(ostrel::NameFactory::kMimeType, ostrel::NameFactory::Pack(names)));
    }
    void DropFiles(const std::vector<std::filesystem::path>& paths) {
        std::string list;
        for (const auto& path : paths) list += "file://" + path.string() + "\r\n";
        dialog_.OnDrop(C::txtInDataset, FakeDropData("text/uri-list", list));
    }

    DialogTestBench bench_;
    FakeDialogView& view_ = bench_.view;
    QuarnetDialog& dialog_ = bench_.dialog;
};

TEST_F(QuarnetDialogInputTest, TheInputBrowseTakesTheChosenDatasets) {
    std::filesystem::create_directories(Data());
    std::string folder = Data().string();
    // The saved folder has to come back as the browser's start folder below.
    bench_.host.settings.SaveInputPath(folder);
    bench_.browser.names = {GridNameOf(Grid())};
    dialog_.OnClick(C::cmdGetInDataset);
    ASSERT_EQ(bench_.browser.asked.size(), 1u);
    EXPECT_EQ(bench_.browser.asked[0].title, ResText(20009));
    EXPECT_EQ(bench_.browser.asked[0].types, "COVERAGE;GRID");
    EXPECT_TRUE(bench_.browser.asked[0].several);
    EXPECT_EQ(bench_.browser.asked[0].startFolder, Data().string());
    EXPECT_EQ(view_.Text(C::txtInDataset), (Data() / "elev").string());
    EXPECT_EQ(Cell(1), "Grid");
    EXPECT_EQ(view_.Text(C::lblUnits0), "m");

    // Cancelled: the same browser again, the focus back in the input field, nothing else.
    bench_.browser.names.clear();
    // Emptied so that the last entry below comes from the cancelled click and not from the first
    // one.
    view_.focusLog.clear();
    dialog_.OnClick(C::cmdGetInDataset);
    EXPECT_EQ(bench_.browsersMade, 1) << "one browser while the dialog lives";
    EXPECT_EQ(view_.Text(C::txtInDataset), (Data() / "elev").string());
    EXPECT_EQ(view_.focusLog.back(), C::txtInDataset);
    // A cancelled browse must not leave the input marked as edited.
    EXPECT_FALSE(dialog_.Marks().input);
}

TEST_F(QuarnetDialogInputTest, TheOutputBrowseOffersTheRowsTypeAndChecksTheChoice) {
    // A path that is named but not created, so it passes as a free output; "taken" further down is
    // made on disk and must be refused.
    bench_.browser.path = (Data() / "out").string();
    std::filesystem::create_directories(Data());
    dialog_.OnClick(C::cmdGetOutDataset);
    ASSERT_EQ(bench_.browser.asked.size(), 1u);
    EXPECT_EQ(bench_.browser.asked[0].types, "COVERAGE") << "before any input the row's type is Cover";
    EXPECT_EQ(bench_.browser.asked[0].title, ResText(20010));
    EXPECT_FALSE(bench_.browser.asked[0].several);
    EXPECT_EQ(view_.Text(C::txtOutDataset), (Data() / "out").string());
    // The setting keeps the folder, not the choice: for data/out it holds data.
    EXPECT_EQ(bench_.host.settings.GetOutputPath(), Data().string());
    EXPECT_TRUE(dialog_.LastCheckPassed());

    // Turns the row's type from Cover into Grid, which is what changes the types and the title of
    // the next browse.
    dialog_.PrePopulate(ostrel::NameList{GridNameOf(Grid())});
    bench_.browser.path = Grid("taken").string();  // exists already
    dialog_.OnClick(C::cmdGetOutDataset);
    EXPECT_EQ(bench_.browser.asked[1].types, "GRID");
    EXPECT_EQ(bench_.browser.asked[1].title, ResText(20011));
    EXPECT_NE(Shown().find("taken"), std::string::npos) << "checked at once: " << Shown();
    EXPECT_EQ(view_.Text(C::txtOutDataset), "");
}

TEST_F(QuarnetDialogInputTest, TheProjectionFileButton) {
    // Right after typing, the typed path waits for its check: nothing happens.
    view_.Focus(C::txtPrjFile);
    // Leaves a typed path in the field that has not been checked. The click that follows must
    // neither ask its question nor lose the text.
    view_.Type(C::txtPrjFile, "/typed.prj");
    dialog_.OnClick(C::cmdGetPrjFile);
    EXPECT_TRUE(bench_.boxes.Shown().empty());

    view_.Focus(C::txtOutDataset);  // checks (and refuses) the typed path
    // Removes the refusal of the typed path, so the single message counted below is the button's
    // own question.
    bench_.boxes.Clear();
    // The answer picks the route: Yes opens the builder, No the file-open dialog.
    bench_.boxes.ScriptAnswers({MessageAnswer::Yes});
    dialog_.OnClick(C::cmdGetPrjFile);
    ASSERT_EQ(bench_.boxes.Shown().size(), 1u);
    EXPECT_EQ(bench_.boxes.Last().text, ResText(20005));
    EXPECT_EQ(bench_.boxes.Last().buttons, MessageButtons::YesNo);
    EXPECT_EQ(bench_.boxes.Last().title, view_.Caption());
    EXPECT_EQ(bench_.builder.datasets.size(), 1u);
    EXPECT_EQ(view_.Text(C::txtPrjFile), "") << "closed without saving: unchanged";
    EXPECT_TRUE(view_.IsEnabled(C::cmdGetPrjFile));

    bench_.builder.savedFile = (Data() / "new.prj").string();
    bench_.boxes.ScriptAnswers({MessageAnswer::Yes});
    dialog_.OnClick(C::cmdGetPrjFile);
    EXPECT_EQ(view_.Text(C::txtPrjFile), (Data() / "new.prj").string());
    EXPECT_EQ(Cell(4), (Data() / "new.prj").string());
    // The projection file's folder is remembered as the input path: for data/new.prj that is data.
    EXPECT_EQ(bench_.host.settings.GetInputPath(), Data().string());

    // No: the file-open dialog; a good file is taken, a refused one emptied.
    bench_.files.path = kPrj;
    bench_.boxes.ScriptAnswers({MessageAnswer::No});
    dialog_.OnClick(C::cmdGetPrjFile);
    ASSERT_EQ(bench_.files.asked.size(), 1u);
    EXPECT_EQ(bench_.files.asked[0].filter, ResText(20006));
    EXPECT_EQ(view_.Text(C::txtPrjFile), kPrj);
    EXPECT_EQ(Cell(4), kPrj);
    // The file exists but names a projection that cannot be used, so the refusal comes from its
    // contents.
    const auto broken = MakeFile(Data() / "broken.prj", "INPUT\nPROJECTION NOWHERE\n");
    bench_.files.path = broken.string();
    bench_.boxes.Clear();
    bench_.boxes.ScriptAnswers({MessageAnswer::No});
    dialog_.OnClick(C::cmdGetPrjFile);
    EXPECT_EQ(bench_.boxes.Shown().size(), 2u) << "the question and the refusal";
    EXPECT_EQ(view_.Text(C::txtPrjFile), "");
    // The user is put back on the emptied field, and the button is usable again after a refusal as
    // it is after a success.
    EXPECT_EQ(view_.focus, C::txtPrjFile);
    EXPECT_TRUE(view_.IsEnabled(C::cmdGetPrjFile));
}

TEST_F(QuarnetDialogInputTest, DragsOverTheInputFieldOnly) {
    const FakeDropData names(ostrel::NameFactory::kMimeType, "");
    const FakeDropData files("text/uri-list", "");
    const FakeDropData text("text/plain", "/data/dem");
    // The answer depends on the control and the format offered. Catalog names and file lists are
    // taken over the input field; plain text is not, even when it holds a path, and the other
    // fields take neither.
    EXPECT_TRUE(dialog_.OnDragOver(C::txtInDataset, names));
    EXPECT_TRUE(dialog_.OnDragOver(C::txtInDataset, files));
    EXPECT_FALSE(dialog_.OnDragOver(C::txtInDataset, text));
    EXPECT_FALSE(dialog_.OnDragOver(C::txtOutDataset, names));
    EXPECT_FALSE(dialog_.OnDragOver(C::txtPrjFile, files));
}

TEST_F(QuarnetDialogInputTest, ACoverageAndAGridDroppedFromTheCatalogFillTwoRows) {
    const auto roads = Coverage();
    const auto elev = Grid();
    std::filesystem::create_directories(Data() / "plain");
    // Three names are dropped, a coverage, a grid and a plain folder, but two rows must come out:
    // the filter leaves out the folder.
    DropNames({CoverageNameOf(roads), GridNameOf(elev), std::make_shared<ostrel::WorkspaceName>(
                                                            (Data() / "plain").string(), "ostrelCore.RasterWorkspaceFactory")});
    EXPECT_EQ(bench_.nameFilter.askedTypes, std::vector<std::string>{"COVERAGE;GRID"});
    // The second name becomes row 2 with its type and path. Output and projection file are still
    // empty, and the grid options hold their starting values.
    EXPECT_EQ(dialog_.Grid().GetSelectedRowText(2),
              (Row{"Grid", elev.string(), "", "", "Nearest", "<optional>", "<optional>", "<optional>"}));
    EXPECT_EQ(Cell(1, 1), "Cover");
    EXPECT_EQ(view_.Text(C::txtInDataset), elev.string()) << "the fields show the grid";
    EXPECT_TRUE(dialog_.BatchMode());
    EXPECT_FALSE(dialog_.Marks().input);
    EXPECT_TRUE(bench_.boxes.Shown().empty());

    // A folder that is neither: the filter drops it, and nothing happens.
    DialogTestBench other;
    std::filesystem::create_directories(other.dir.Path() / "plain");
    // The one name is filtered out, which leaves nothing to take. Unlike an unsuitable file in a
    // file list, it is dropped without a message.
    other.dialog.OnDrop(C::txtInDataset,
                        FakeDropData(ostrel::NameFactory::kMimeType,
                                     ostrel::NameFactory::Pack({std::make_shared<ostrel::WorkspaceName>(
                                         (other.dir.Path() / "plain").string(), "ostrelCore.RasterWorkspaceFactory")})));
    EXPECT_EQ(other.view.Text(C::txtInDataset), "");
    EXPECT_TRUE(other.boxes.Shown().empty());
    EXPECT_FALSE(other.dialog.BatchMode());
}

TEST_F(QuarnetDialogInputTest, AFileListFromAFileManager) {
    const auto roads = Coverage();
    const auto elev = Grid();
    const auto notes = MakeFile(Data() / "notes.txt", "x");
    // The unsuitable file stands between the two datasets, which shows that it does not stop the
    // list: the grid after it still gets row 2, with no gap.
    DropFiles({roads, notes, elev});
    ASSERT_EQ(bench_.boxes.Shown().size(), 1u) << "once for the file that is neither";
    EXPECT_EQ(bench_.boxes.Last().text, ResText(20012));
    EXPECT_EQ(Cell(1, 1), "Cover");
    EXPECT_EQ(Cell(2, 1), roads.string());
    EXPECT_EQ(dialog_.Grid().GetSelectedRowText(2),
              (Row{"Grid", elev.string(), "", "", "Nearest", "<optional>", "<optional>", "<optional>"}));
    EXPECT_TRUE(dialog_.BatchMode());
    EXPECT_EQ(bench_.host.settings.GetInputPath(), Data().string()) << "the coverage's folder";

    DialogTestBench single;
    // A line starting with # is a comment in this format and is skipped, which leaves one dataset,
    // so the dialog stays in single mode.
    single.dialog.OnDrop(C::txtInDataset, FakeDropData("text/uri-list", "# a comment\r\nfile://" + elev.string() + "\r\n"));
    EXPECT_EQ(single.view.Text(C::txtInDataset), elev.string());
    EXPECT_EQ(single.Cell(1), "Grid");
    EXPECT_TRUE(single.view.IsEnabled(C::txtCellSize));
    EXPECT_FALSE(single.dialog.BatchMode());
}

TEST_F(QuarnetDialogInputTest, LeavingTheInputEmptiesTheGridOptionsOfACoverRow) {
    dialog_.PrePopulate(ostrel::NameList{CoverageNameOf(Coverage())});
    BatchGridModel& grid = dialog_.Grid();
    // The value comes first here, then column and row. Grid options are planted in a Cover row,
    // which has no use for them, to see that leaving the input clears columns 5 to 8.
    grid.SetCellValue("Bilinear", 5, 1);
    grid.SetCellValue("30", 6, 1);
    dialog_.OnLeave(C::txtInDataset);
    for (int column = 5; column <= 8; ++column) EXPECT_EQ(Cell(column), "") << column;

    // The same row becomes a Grid row, so the same steps must now leave the cell size of 30 alone.
    dialog_.PrePopulate(ostrel::NameList{GridNameOf(Grid())});
    grid.SetCellValue("30", 6, 1);
    dialog_.OnLeave(C::txtInDataset);
    EXPECT_EQ(Cell(6), "30") << "a grid row keeps its options";
}

}  // namespace
}  // namespace quarnet
