// Batch scripts from the grid's save and open, on a fake window.
#include <gtest/gtest.h>

#include <fstream>

#include "batch/BatchScriptReader.h"
#include "batch/BatchScriptWriter.h"
#include "dialog/QuarnetDialog.h"
#include "resources/ResourceLibrary.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/DatasetFixtures.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;
using Texts = std::vector<std::string>;
namespace fs = std::filesystem;

// Wraps the body in one script block: a begin line, two header lines and a Precision line, then
// the body and an end line, with CR LF after each. Blocks can be joined end to end, which is how a
// test builds a script that holds several tools.
std::string Block(const std::string& title, const Texts& body) {
    std::string text = "/* Begin: " + title + "\r\n/* BAT script created with Zandrel for tool: " + title +
                       "\r\n/* Editing this file may make it unreadable to the Zandrel\r\n Precision Single Highest\r\n";
    for (const auto& line : body) text += line + "\r\n";
    return text + "/* End: " + title + "\r\n";
}

class QuarnetDialogScriptsTest : public ::testing::Test {
protected:
    explicit QuarnetDialogScriptsTest(NumberLocale locale = NumberLocale::WithSeparator('.')) : bench_(nullptr, locale) {
        bench_.fakeEngine->variables["PRJ$UNITS"] = "METERS";
        // This choice is reached through a free function and not through the bench, so it is set
        // for every test. Saving onto an existing file then appends to it.
        RememberedSaveOperation() = kAppendToScript;
        dialog_.Show(0);
        // The grid is what these tests work on, so the dialog is shown first and then switched to
        // batch mode.
        dialog_.SwitchToBatchMode();
    }

    fs::path Data() const { return bench_.dir.Path() / "data"; }
    // Makes the dataset on disk and returns its path, whereas Out only composes a path. Tests call
    // it again with the same name inside their expectations, so a second call has to give the same
    // path.
    std::string Grid(const std::string& name) { return MakeGrid(Data(), name).string(); }
    std::string Out(const std::string& name) const { return (Data() / name).string(); }
    // One request as a script holds it, with a hash for an option left open: dem1 and geo1 give
    // "PROJECT Grid", the two paths, the projection file and "Nearest # # #".
    std::string GridLine(const std::string& in, const std::string& out, const std::string& options = "Nearest # # #") {
        return "PROJECT Grid " + Grid(in) + " " + Out(out) + " " + prj_ + " " + options;
    }
    // The user opens this script from the grid's menu.
    void Open(const std::string& content) {
        const fs::path script = bench_.dir.Path() / "open.teq";
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the dialog reads it. Binary mode keeps the CR LF pairs as they were written.
        std::ofstream(script, std::ios::binary) << content;
        // The path the fake file dialog answers with when the grid asks for a file.
        bench_.files.path = script.string();
        grid_.UserRequestOpen();
    }
    Texts Shown() const {
        Texts texts;
        for (const auto& box : bench_.boxes.Shown()) texts.push_back(box.text);
        return texts;
    }

    DialogTestBench bench_;
    // The lambda reads the whole fixture and MakeFile writes it into the bench's folder. That
    // folder must exist already, which is why bench_ is declared first.
    const std::string prj_ = MakeFile(bench_.dir.Path() / "albers.prj", [] {
        std::ifstream in(std::string(QUARNET_FIXTURES_DIR) + "/projection/albers.prj");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }()).string();
    FakeDialogView& view_ = bench_.view;
    QuarnetDialog& dialog_ = bench_.dialog;
    // Refers into dialog_, so it has to come after it.
    BatchGridModel& grid_ = dialog_.Grid();
};

TEST_F(QuarnetDialogScriptsTest, TheGridsSaveWritesItsRequestsAsAScript) {
    // The values fill columns 1 to 8: type, input, output, projection file, resampling, cell size,
    // X and Y. An "<optional>" cell is saved as a hash.
    grid_.AddRowValues({"Grid", Grid("dem1"), Out("geo1"), prj_, "Bilinear", "30", "<optional>", "<optional>"});
    grid_.AddRowValues({"Cover", MakeCoverage(Data(), "roads").string(), Out("roadsgeo"), prj_});
    const fs::path script = bench_.dir.Path() / "saved.teq";
    bench_.files.path = script.string();
    grid_.UserRequestSave();
    // Ends the test when no file was asked for, since front() on an empty list is undefined.
    ASSERT_EQ(bench_.files.asked.size(), 1u);
    const FileDialogRequest& asked = bench_.files.asked.front();
    EXPECT_EQ(asked.filter, "All files (*.*)|*.*|TEQ files (*.teq)|*.teq");
    // The index counts the filter pairs from 1, so 2 is the TEQ pair.
    EXPECT_EQ(asked.filterIndex, 2);
    EXPECT_EQ(asked.defaultExtension, "teq");
    EXPECT_TRUE(asked.refuseReadOnly);
    EXPECT_FALSE(asked.confirmOverwrite) << "the file-exists prompt asks instead";
    EXPECT_EQ(bench_.host.settings.GetOutputPath(), bench_.dir.Path().string()) << "the folder remembered";
    // Reads the file back through the batch reader, which returns the request lines without the
    // header and Precision lines.
    EXPECT_EQ(ReadBatchScript(script.string(), "Quarnet", bench_.boxes),
              (Texts{"PROJECT Grid " + Grid("dem1") + " " + Out("geo1") + " " + prj_ + " Bilinear 30 # #",
                     "PROJECT  Cover " + Data().string() + "/roads " + Out("roadsgeo") + " " + prj_}));
    EXPECT_EQ(Shown().back(), ResText(23703) + "\r\n" + script.string() + ".");

    grid_.UserRequestSave();
    EXPECT_EQ(bench_.fileExists.asked, Texts{ResText(25111) + script.string()}) << "the file exists now";
    // Two rows saved twice make four lines, which shows that the first block was kept.
    EXPECT_EQ(ReadBatchScript(script.string(), "Quarnet", bench_.boxes).size(), 4u) << "appended";
}

TEST_F(QuarnetDialogScriptsTest, AScriptOpenedIntoAFreshDialogFillsTheFieldsThenTheRows) {
    // Three blocks with two, one and one lines. The middle one belongs to another tool, so three
    // lines are left to load.
    Open(Block("Quarnet", {GridLine("dem1", "geo1", "Cubic 30 # #"), GridLine("dem2", "geo2")}) +
         Block("Other", {"CLIP a b c"}) + Block("Quarnet", {"clip Grid " + Grid("dem3") + " " + Out("geo3") + " " + prj_ +
                                                            " Nearest # 100 200"}));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    // The last row is the empty one after the filled rows, so three loaded rows give 4.
    ASSERT_EQ(grid_.GetLastRow(), 4) << "three rows: another tool's block is left out";
    EXPECT_EQ(grid_.GetSelectedRowText(1),
              (Texts{"Grid", Grid("dem1"), Out("geo1"), prj_, "Cubic", "30", "<optional>", "<optional>"}));
    // The column comes first and the row second: this is the Y register of row 3.
    EXPECT_EQ(grid_.GetCellValue(8, 3), "200") << "a line of the right shape whatever its first word";
    EXPECT_EQ(grid_.GetCellValue(6, 3), "<optional>");
    EXPECT_EQ(view_.Text(C::txtCellSize), "30") << "the first line went through the fields";
    // The options count from 0, and the first line's Cubic is number 2.
    EXPECT_EQ(view_.SelectedOption(), 2);
}

TEST_F(QuarnetDialogScriptsTest, LinesOpenedIntoAFilledGridAreAddedAndChecked) {
    grid_.AddRowValues({"Grid", Grid("dem1"), Out("geo1"), prj_, "Nearest"});
    grid_.AddRowValues({"Grid", Grid("dem2"), Out("geo2"), prj_, "Nearest"});
    // Drops whatever filling the rows may have shown, so that the count below covers the opening
    // alone.
    bench_.boxes.Clear();
    // The second line names an input that was never created: Out only builds the path.
    Open(Block("Quarnet", {GridLine("dem3", "geo3"), "PROJECT Grid " + Out("missing") + " " + Out("geo4") + " " + prj_ +
                                                         " Nearest # # #"}));
    ASSERT_EQ(grid_.GetLastRow(), 5);
    EXPECT_EQ(grid_.GetCellValue(2, 3), Grid("dem3"));
    ASSERT_EQ(Shown().size(), 1u) << "the loaded rows are checked: the missing input";
    // Two rows were there and two were added, so the bad line is row 4 and the empty row behind it
    // is row 5.
    EXPECT_EQ(grid_.CurrentRow(), 4) << "the user is put on it";
    EXPECT_TRUE(view_.IsEnabled(C::txtInDataset));
    // Only the field at fault can be edited while the user is held on that row.
    EXPECT_FALSE(view_.IsEnabled(C::txtOutDataset));
}

TEST_F(QuarnetDialogScriptsTest, ScriptsThatCannotBeLoaded) {
    struct Case {
        const char* name;
        std::string content;  // empty: no file
        Texts messages;
        // One more than the number of loaded rows, so 1 means that nothing was loaded.
        int lastRow;
    };
    const fs::path missing = bench_.dir.Path() / "open.teq";
    // In the first case the good line before the bad one stays in the grid and the good line after
    // it is not reached, which gives a last row of 2. Edited header lines bring a message of their
    // own before the general one.
    const Case cases[] = {
        {"a line of another shape stops the loading",
         Block("Quarnet", {GridLine("dem1", "geo1"), "PROJECT Grid a b", GridLine("dem2", "geo2")}), {ResText(20001)}, 2},
        {"edited header lines", "/* Begin: Quarnet\r\n/* edited\r\n/* x\r\nPROJECT a\r\n/* End: Quarnet\r\n",
         {ResText(23706), ResText(20001)}, 1},
        {"no block of this tool", Block("Other", {"PROJECT Grid a b c d e f g"}), {ResText(20001)}, 1},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty grid; rows left by an earlier case would change the last
        // row.
        DialogTestBench bench;
        bench.dialog.SwitchToBatchMode();
        const fs::path script = bench.dir.Path() / "open.teq";
        std::ofstream(script, std::ios::binary) << c.content;
        bench.files.path = script.string();
        bench.dialog.Grid().UserRequestOpen();
        Texts shown;
        for (const auto& box : bench.boxes.Shown()) shown.push_back(box.text);
        EXPECT_EQ(shown, c.messages) << c.name;
        EXPECT_EQ(bench.dialog.Grid().GetLastRow(), c.lastRow) << c.name;
    }
    // A file that does not exist brings two messages, first the path with its text and then the
    // general refusal.
    bench_.files.path = (bench_.dir.Path() / "none.teq").string();
    grid_.UserRequestOpen();
    EXPECT_EQ(Shown(), (Texts{bench_.files.path + ResText(23704), ResText(20001)}));
    bench_.boxes.Clear();
    bench_.files.path.clear();  // the user cancels
    grid_.UserRequestOpen();
    EXPECT_TRUE(Shown().empty());
}

class QuarnetDialogScriptsInCommaLocale : public QuarnetDialogScriptsTest {
protected:
    // Hands the comma to the base fixture, whose set-up and helpers stay the same.
    QuarnetDialogScriptsInCommaLocale() : QuarnetDialogScriptsTest(NumberLocale::WithSeparator(',')) {}
};

// The script holds decimal points; the dialog shows the locale's commas and
// sends points again.
TEST_F(QuarnetDialogScriptsInCommaLocale, NumbersReadAsTheLocaleWritesThem) {
    Open(Block("Quarnet", {GridLine("dem1", "geo1", "Bilinear 30.5 100.25 200.75")}));
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    EXPECT_EQ(grid_.GetSelectedRowText(1),
              (Texts{"Grid", Grid("dem1"), Out("geo1"), prj_, "Bilinear", "30,5", "100,25", "200,75"}));
    // The way back: 30,5 in the grid leaves as 30.5. These requests start at the type, without the
    // leading PROJECT of a script line.
    EXPECT_EQ(dialog_.BuildRequestList(),
              (Texts{"Grid " + Grid("dem1") + " " + Out("geo1") + " " + prj_ + " Bilinear 30.5 100.25 200.75"}));
}

}  // namespace
}  // namespace quarnet
