#include <gtest/gtest.h>

#include "batch/BatchGridModel.h"
#include "common/NumberService.h"
#include "datasets/DatasetValidator.h"
#include "datasets/TextField.h"
#include "datasets/ToolSettings.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "resources/ResourceLibrary.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;

// Keeps the text in memory and records whether focus was requested. The flag is never reset, so
// each validation that checks it needs a new box.
class FakeField final : public TextField {
public:
    explicit FakeField(std::string text, bool enabled = true) : text_(std::move(text)), enabled_(enabled) {}
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }
    bool Enabled() const override { return enabled_; }
    void SetFocus() override { focused = true; }
    bool focused = false;

private:
    std::string text_;
    bool enabled_;
};

// Most refusals share this two-part form, a general line and then the reason. The "is not of this
// kind" messages of the input checks do not, and are spelled out where they are expected.
std::string Invalid(const std::string& detail) { return ResText(26035) + "\r\n" + detail; }
std::string Reserved(const std::string& named) { return ResText(26013) + "\r\n" + ResText(26018) + "'" + named + "'."; }

// A workspace W with a grid, a coverage, a read-only folder, an existing
// output folder and file, and a host instance whose folders point at W.
class DatasetValidatorTest : public ::testing::Test {
protected:
    // The settings are written so that a bare name such as "landuse" completes to a path inside W.
    // The permissions come last, as nothing more could be created in "ro" after them.
    DatasetValidatorTest() {
        MakeGrid(w_, "dem");
        MakeCoverage(w_, "roads");
        std::filesystem::create_directories(w_ / "exists");
        MakeFile(w_ / "file.out");
        MakeFile(w_ / "p.prj");
        MakeFile(w_ / "p.txt");
        MakeGrid(w_ / "ro", "dem");
        for (const auto& folder : {w_ / "ro" / "dem", w_ / "ro"}) std::filesystem::permissions(folder, kReadOnly);
        settings_.Write("Settings", "Input Path", W());
        settings_.Write("Settings", "Output Path", W());
    }
    // This body runs before the members are destroyed, so the folders are writable again by the
    // time dir_ goes.
    ~DatasetValidatorTest() override {
        for (const auto& folder : {w_ / "ro", w_ / "ro" / "dem"}) std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    }
    static constexpr auto kReadOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec;

    std::string W() const { return w_.string(); }
    std::string W(const std::string& rest) const { return W() + "/" + rest; }

    // Runs the text box form; gives the one message or "" when accepted.
    struct Outcome {
        bool accepted;
        std::string message;
        std::string text;
        bool focused;
    };
    // The validator can write the mode back, so it needs a variable; here that is the parameter's
    // own copy and the caller's value does not change. The empty second argument is the previous
    // value, put back on refusal.
    Outcome Output(const std::string& text, int mode = kOutputMustBeNew) {
        FakeField box(text);
        boxes_.Clear();
        const bool accepted = validator_.ValidateOutputDataset(box, "", mode);
        return Finish(accepted, box);
    }
    // The box asks for a coverage or a grid, and the previous value is empty. Access 1 is
    // satisfied by a read-only dataset, while kAccessWrite is not.
    Outcome Input(const std::string& text, int access = 1) {
        FakeField box(text);
        boxes_.Clear();
        const bool accepted = validator_.ValidateInputDataset(box, kKindCoverageOrGrid, "", access);
        return Finish(accepted, box);
    }
    // Shared end of Output and Input. It also checks that one validation shows at most one
    // message, so a refusal cannot pile up several.
    Outcome Finish(bool accepted, const FakeField& box) {
        EXPECT_LE(boxes_.Shown().size(), 1u);
        return {accepted, boxes_.Shown().empty() ? "" : boxes_.Last().text, box.Text(), box.focused};
    }

    // Members are initialised in the order of declaration, and each of these relies on earlier
    // ones: w_ on dir_, settings_ on host_, validator_ on boxes_ and settings_. Reordering them
    // would use objects before they exist.
    TempDir dir_;
    std::filesystem::path w_ = dir_ / "work";
    TestHost host_{dir_ / "registry"};
    ToolSettings& settings_ = host_.settings;
    RecordingMessageBoxService boxes_;
    DatasetValidator validator_{boxes_, settings_};
};

TEST_F(DatasetValidatorTest, OutputDatasetRefusalsInTheTextBox) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {W("a b"), Invalid(ResText(26019))},
        {W() + "//cov", Invalid("Path " + W() + "//" + ResText(23704))},
        {"//server/share/cov", Invalid("Path //server/share" + ResText(23704))},
        {W("nowhere/out"), Invalid("Path " + W("nowhere") + ResText(23704))},
        {W("ro/out"), Invalid(ResText(26006) + W("ro") + ".")},
        {W("exists"), Invalid(ResText(26020) + W("exists") + ResText(26039))},
        {W("file.out"), Invalid(ResText(26021) + W("file.out") + ResText(26039))},
        {W("abcdefghijklmn"), Invalid(ResText(26022))},
        {W("1cov"), Invalid(ResText(26023))},
        {W("1c;v"), Reserved(";")},
        {W("my-cov"), Reserved("-")},
        {W("a\"b"), Reserved("quotation mark")},
        {W("a;b:c"), Reserved(":")},
        {W("roads/new"), Invalid(ResText(26036))},
        {W(".hid"), Invalid("Specified name must not begin with a period: such a name is hidden.")},
        {W("out\t/o/x"), Invalid("The name holds a control character: " + W("out") + "\\t/o/x.")},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Output(c.text);
        EXPECT_FALSE(outcome.accepted) << c.text;
        EXPECT_EQ(outcome.message, c.message) << c.text;
        EXPECT_EQ(outcome.text, "") << "the previous value is put back: " << c.text;
        EXPECT_TRUE(outcome.focused) << c.text;
    }
    EXPECT_EQ(settings_.GetOutputPath(), W()) << "nothing remembered on refusal";
    // Where the output need not be new, a hidden name is refused all the same.
    for (const char* hidden : {".roads", ".", ".."}) {
        EXPECT_EQ(Output(W(hidden), kOutputNameOnly).message,
                  Invalid("Specified name must not begin with a period: such a name is hidden."))
            << hidden;
    }
}

TEST_F(DatasetValidatorTest, OutputDatasetAcceptance) {
    EXPECT_TRUE(Output(W("abcdefghijklm")).accepted);  // 13 characters
    // The completed path is written back to the box, so the user sees the full name that was
    // accepted.
    const Outcome bare = Output("landuse");
    EXPECT_TRUE(bare.accepted);
    EXPECT_EQ(bare.text, W("landuse"));
    // In this mode an existing folder is no obstacle; the default mode refuses the same path.
    EXPECT_TRUE(Output(W("exists"), kOutputNameOnly).accepted);
    std::filesystem::create_directories(w_ / "sub");
    std::string path = W("sub/out");
    FakeField box("  " + path + "  ");
    // The mode is an in-out argument: 0 goes in and kOutputMustBeNew comes back. The blanks around
    // the path do not hinder acceptance.
    int mode = 0;
    EXPECT_TRUE(validator_.ValidateOutputDataset(box, "", mode));
    EXPECT_EQ(mode, kOutputMustBeNew);
    // The folder of the accepted path is remembered, not the path itself: "sub/out" leaves "sub".
    EXPECT_EQ(settings_.GetOutputPath(), W("sub"));
    EXPECT_TRUE(boxes_.Shown().empty());
}

// False does not only mean refused. It is also returned when there is nothing to check, because
// the entry is blank or equals the previous value after trimming, and then no message appears. A
// caller has to tell the two apart by the message. For a blank input the previous value is put
// back, without taking the focus.
TEST_F(DatasetValidatorTest, BlankOrUnchangedEntriesSayNothing) {
    FakeField blanks("   ");
    int mode = 2;
    EXPECT_FALSE(validator_.ValidateOutputDataset(blanks, "", mode));
    EXPECT_EQ(blanks.Text(), "   ");
    FakeField same(" /a/b ");
    EXPECT_FALSE(validator_.ValidateOutputDataset(same, "/a/b", mode));
    FakeField emptied("  ");
    EXPECT_FALSE(validator_.ValidateInputDataset(emptied, kKindCoverageOrGrid, W("dem"), 1));
    EXPECT_EQ(emptied.Text(), W("dem"));
    EXPECT_FALSE(emptied.focused);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(DatasetValidatorTest, InputDatasets) {
    EXPECT_TRUE(Input(W("dem")).accepted);
    EXPECT_EQ(settings_.GetInputPath(), W());
    EXPECT_TRUE(Input(W("roads")).accepted);
    // The accepted entries above have left Input Path at W, which is what completes this bare
    // name.
    const Outcome bare = Input("dem");
    EXPECT_TRUE(bare.accepted);
    EXPECT_EQ(bare.text, W("dem"));
    EXPECT_EQ(Input(W("exists")).message, W("exists") + ResText(26011) + "Cover or grid.");
    EXPECT_EQ(Input(W("a b")).message, Invalid(ResText(26019)));
    EXPECT_EQ(Input(W("dem\r\n/x")).message, Invalid("The name holds a control character: " + W("dem") + "\\r\\n/x."));
    EXPECT_TRUE(Input(W("ro/dem")).accepted) << "read only is fine for reading";
    EXPECT_EQ(Input(W("ro/dem"), kAccessWrite).message, Invalid(ResText(26006) + W("ro/dem") + "."));

    // A real coverage is refused when only a grid is wanted. The message ends with the kind asked
    // for, not the kind found.
    FakeField box(W("roads"));
    EXPECT_FALSE(validator_.ValidateInputDataset(box, kKindGrid, "", 1));
    EXPECT_EQ(boxes_.Last().text, W("roads") + ResText(26011) + "Grid.");
    FakeField disabled(W("dem"), false);
    EXPECT_FALSE(validator_.ValidateInputDataset(disabled, kKindCoverage, "", 1));
    EXPECT_EQ(boxes_.Last().text, W("dem") + ResText(26011) + "coverage.");
    EXPECT_FALSE(disabled.focused) << "a disabled box does not take the focus";
}

// The first file exists but has the wrong extension, and the second has the right one but does not
// exist, so each message has a single cause.
TEST_F(DatasetValidatorTest, InputFiles) {
    FakeField box(W("p.txt"));
    EXPECT_FALSE(validator_.ValidateInputFile(box, "", 1, "prj"));
    EXPECT_EQ(boxes_.Last().text, Invalid(ResText(26024) + "prj" + ResText(26025)));
    FakeField missing(W("none.prj"));
    EXPECT_FALSE(validator_.ValidateInputFile(missing, "", 1, "prj"));
    EXPECT_EQ(boxes_.Last().text, Invalid(W("none.prj") + ResText(23704)));
    FakeField control(W("p.prj\x01"));
    EXPECT_FALSE(validator_.ValidateInputFile(control, "", 1, "prj"));
    EXPECT_EQ(boxes_.Last().text, Invalid("The name holds a control character: " + W("p.prj") + "\\x01."));
    FakeField good("p.prj");
    EXPECT_TRUE(validator_.ValidateInputFile(good, "", 1, "prj"));
    EXPECT_EQ(good.Text(), W("p.prj"));
    // The recorder is not cleared in this test: three refusals gave three messages, and the
    // accepted name added none.
    EXPECT_EQ(boxes_.Shown().size(), 3u);
}

// The cell forms take a column and a first and last row, all counted from 1, and write the outcome
// to each row of that range. They differ from the text box in some results: "1c;v" is reported
// here for its leading digit, there for the semicolon.
TEST_F(DatasetValidatorTest, CellFormsWriteEveryRowAndHighlight) {
    BatchGridModel grid;
    // Tabs separate the cells, so column 2 is the input, column 3 the output and column 4 the
    // projection file.
    for (int i = 0; i < 3; ++i) grid.AddRowText("Grid\t" + W("dem") + "\tout\t" + W("p.prj"));
    int mode = kOutputMustBeNew;
    // The value is an in-out argument: it comes back trimmed even though it is refused.
    std::string value = " " + W("1c;v") + " ";
    EXPECT_FALSE(validator_.ValidateOutputDatasetCells(value, grid, 3, 1, 3, "", mode));
    EXPECT_EQ(value, W("1c;v"));
    EXPECT_EQ(boxes_.Last().text, Invalid(ResText(26023))) << "the digit test comes first in the cells";
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(grid.GetCellValue(3, row), "");
        EXPECT_TRUE(grid.IsHighlighted(3, row));
    }
    value = W("nowhere/out");
    EXPECT_FALSE(validator_.ValidateOutputDatasetCells(value, grid, 3, 1, 3, "", mode));
    EXPECT_EQ(boxes_.Last().text, Invalid("Path " + W("nowhere/out") + ResText(23704))) << "the cells name the path";

    // The refusals above have highlighted these cells. Without clearing them, the check on row 3
    // below would pass whatever the next call did.
    grid.ClearHighlights();
    value = "landuse";
    EXPECT_TRUE(validator_.ValidateOutputDatasetCells(value, grid, 3, 2, 3, "", mode));
    EXPECT_EQ(value, W("landuse"));
    EXPECT_EQ(grid.GetCellValue(3, 2), W("landuse"));
    // Row 1 lies outside the range 2 to 3, so it keeps the empty text of the earlier refusal.
    EXPECT_EQ(grid.GetCellValue(3, 1), "");
    EXPECT_TRUE(grid.IsHighlighted(3, 3)) << "a completed name is shown highlighted";

    // The previous value "x" goes into both rows on refusal. The message also differs from the
    // text box in one letter, "Grid" against "grid", so the two must not be merged.
    value = W("exists");
    EXPECT_FALSE(validator_.ValidateInputDatasetCells(value, kKindCoverageOrGrid, grid, 2, 1, 2, "x", 1));
    EXPECT_EQ(boxes_.Last().text, W("exists") + ResText(26011) + "Cover or Grid.");
    EXPECT_EQ(grid.GetCellValue(2, 1), "x");
    EXPECT_EQ(grid.GetCellValue(2, 2), "x");

    value = W("p.txt");
    EXPECT_FALSE(validator_.ValidateInputFileCells(value, grid, 4, 1, 1, "", 1, "prj"));
    value = "p.prj";
    // The refused "p.txt" did not move Input Path, so the bare name is completed with W, where the
    // file exists.
    EXPECT_TRUE(validator_.ValidateInputFileCells(value, grid, 4, 1, 1, "", 1, "prj"));
    EXPECT_EQ(grid.GetCellValue(4, 1), W("p.prj"));
}

// This form gets only a string, so its outcome is just the result and the message. "a<b" also
// lacks the extension, yet the forbidden character is what gets reported. An accepted name must be
// new, carry the given extension and not begin with a digit.
TEST_F(DatasetValidatorTest, OutputFiles) {
    EXPECT_FALSE(validator_.ValidateOutputFile("  "));
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_FALSE(validator_.ValidateOutputFile("a<b", "prj"));
    EXPECT_EQ(boxes_.Last().text, Invalid(ResText(26026)));
    EXPECT_FALSE(validator_.ValidateOutputFile(W("new.txt"), "prj"));
    EXPECT_EQ(boxes_.Last().text, Invalid(ResText(26024) + "prj" + ResText(26025)));
    EXPECT_FALSE(validator_.ValidateOutputFile(W("p.prj"), "prj"));
    EXPECT_EQ(boxes_.Last().text, Invalid(ResText(26021) + W("p.prj") + ResText(26039)));
    EXPECT_FALSE(validator_.ValidateOutputFile(W("9.prj"), "prj"));
    EXPECT_EQ(boxes_.Last().text, Invalid(ResText(26023)));
    EXPECT_FALSE(validator_.ValidateOutputFile(W("a=b.prj"), "prj"));
    EXPECT_EQ(boxes_.Last().text, Reserved("="));
    EXPECT_TRUE(validator_.ValidateOutputFile("a_very_long_projection_file_name.prj", "prj")) << "no length limit for files";
    // The accepted bare name was completed with W, so the remembered folder is unchanged.
    EXPECT_EQ(settings_.GetOutputPath(), W());
}

TEST_F(DatasetValidatorTest, PrefixDefaultPath) {
    EXPECT_EQ(validator_.PrefixDefaultPath("cov", 1), W("cov"));
    // A stored folder that already ends in a separator must not produce a double one: W/ and "cov"
    // give W/cov.
    settings_.Write("Settings", "Output Path", W() + "/");
    EXPECT_EQ(validator_.PrefixDefaultPath("cov", 2), W("cov"));
}

}  // namespace
}  // namespace quarnet
