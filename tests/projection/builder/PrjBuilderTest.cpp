/*
 * Drives the projection file builder through a fake window and recording services, with no real
 * widget involved. A test opens the builder, edits the content or clicks a control, and then reads
 * the view, the message boxes, the pointer, the settings and the disk to see what the controller
 * did. Table tests whose rows need a fresh opening make one OpenBuilder per row, while the others
 * use the fixture's. The answer of the Save dialog is set beforehand, since the fake returns it as
 * soon as a save asks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/host/SettingNames.h"
#include "projection/builder/PrjBuilder.h"
#include "resources/ResourceLibrary.h"
#include "tests/projection/builder/FakePrjBuilderView.h"
#include "tests/projection/builder/PrjBuilderTestBench.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/ProjectionTestText.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = PrjBuilderControl;

constexpr const char* kCrLf = "\r\n";

// An input and an output section, each closed by PARAMETERS, and then END. The lines carry no
// breaks, so that the same list can be joined with CR LF for the window and with LF for the file
// expected on disk.
const std::vector<std::string> kWorkedExample = {
    "INPUT",          "PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM NAD27", "PARAMETERS", "OUTPUT",
    "PROJECTION UTM", "UNITS METERS",          "ZONE 13",  "DATUM NAD83", "PARAMETERS", "END"};

// The lines as the content window holds them: CR LF between, none after the last.
std::string Content(const std::vector<std::string>& lines) {
    // JoinLines ends the last line with a break as well, so its two characters are cut: INPUT and
    // END give 12 characters, of which 10 stay.
    std::string text = JoinLines(lines, kCrLf);
    return text.substr(0, text.size() - 2);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Positions in the builder's list, in the order that the first test checks. A change of that order
// has to be made here too, or the double-clicks below insert other keywords. Position 7, SPHEROID,
// is left out because no test uses it.
enum Item { kInput = 0, kOutput = 1, kProjection = 2, kUnits = 3, kParameters = 4, kEnd = 5, kDatum = 6, kZone = 8 };

// A builder on a fake window with the bench's services.
struct OpenBuilder {
    // Closes the circle: the builder is given the view when it is constructed, and the view
    // reaches the builder through this pointer.
    OpenBuilder() { view.events = &builder; }

    // Loaded and shown for the dataset, as the main dialog opens it.
    void Open(const std::string& dataset = "") {
        // The dataset goes in first, so that it is known by the time the opening seeds the content
        // from its projection.
        builder.SetDataset(dataset);
        builder.Load();
        builder.Show(1);
    }
    // The file the Save dialog answers with.
    std::filesystem::path Target(const std::string& name = "toutm.prj") {
        // Only the answer is set here; no file is created. A test that needs the file to exist
        // already makes it at the returned path.
        bench.files.path = (bench.dir.Path() / name).string();
        return bench.files.path;
    }

    // The builder is built from the bench and the view, so it is declared last: members are
    // constructed in this order and destroyed in reverse, and the builder never outlives what it
    // was given.
    PrjBuilderServicesBench bench;
    FakePrjBuilderView view;
    PrjBuilder builder{view, bench.Services(), bench.keywords};
};

class PrjBuilderTest : public ::testing::Test {
protected:
    void Open(const std::string& dataset = "") { open_.Open(dataset); }
    std::filesystem::path Target(const std::string& name = "toutm.prj") { return open_.Target(name); }

    OpenBuilder open_;
    // Short names for the parts of open_, which must stay declared above them because they are
    // bound to its members.
    PrjBuilderServicesBench& bench_ = open_.bench;
    FakePrjBuilderView& view_ = open_.view;
    PrjBuilder& builder_ = open_.builder;
};

TEST_F(PrjBuilderTest, LoadListsTheSubcommandsAndShowsTheFirstDescription) {
    // The saved place has to be in the store before the builder opens, since the opening reads it.
    bench_.host.settings.Write(settings::kSettingsSection, settings::kToolLeft, "1200");
    bench_.host.settings.Write(settings::kSettingsSection, settings::kToolTop, "900");
    Open();
    EXPECT_EQ(view_.items, (std::vector<std::string>{"INPUT", "OUTPUT", "PROJECTION", "UNITS", "PARAMETERS", "END",
                                                     "DATUM", "SPHEROID", "ZONE", "FIPSZONE", "XSHIFT", "YSHIFT",
                                                     "DENSIFY", "FLIP", "FORMAT", "GENERALIZE", "QUADRANT", "SWITCH",
                                                     "ZUNITS"}));
    EXPECT_EQ(view_.ListIndex(), 0);
    EXPECT_EQ(view_.Text(C::txtDescribe), ResText(112));
    EXPECT_EQ(view_.pictures[C::cmdSave], 15098);
    EXPECT_EQ(view_.ToolTip(C::cmdSave), "Save contents to a prj file.");
    EXPECT_EQ(view_.localized, 1);
    EXPECT_EQ(view_.placement.left, 1200) << "at the tool's saved place";
    EXPECT_EQ(view_.placement.top, 900);
    EXPECT_EQ(bench_.pointer.states, std::vector<std::string>{"arrow"}) << "the main dialog opens it under its hourglass";
    EXPECT_EQ(view_.shownWith, 1);
    EXPECT_EQ(view_.Content(), "");
    EXPECT_EQ(&builder_.Keywords(), &bench_.keywords) << "the main dialog's tables, not a copy";
    EXPECT_TRUE(bench_.boxes.Shown().empty());
}

TEST_F(PrjBuilderTest, SelectingASubcommandShowsItsDescription) {
    struct Row {
        int index;
        std::int32_t descriptionId;
    };
    Open();
    // Index 0 comes last on purpose. Its description is already showing after the opening, so as
    // the first row it would pass even if a selection did nothing.
    for (const Row& row : {Row{1, 113}, Row{4, 114}, Row{5, 107}, Row{9, 108}, Row{17, 118}, Row{18, 123}, Row{0, 112}}) {
        view_.Select(row.index);
        EXPECT_EQ(view_.Text(C::txtDescribe), ResText(row.descriptionId)) << view_.items[row.index];
    }
}

TEST_F(PrjBuilderTest, DoubleClickInsertsTheKeywordAndABlankAtTheCaret) {
    struct Row {
        const char* name;
        std::string content;
        std::size_t caret;
        std::string expected;
        std::size_t expectedCaret;
    };
    // Carets count bytes of the CR LF text. Inside a line a break goes before the keyword and none
    // after it, so the rest of the line becomes its argument: caret 1 in INPUT gives 1 + 2 + 11 =
    // 14. At the start of a later line no break is needed. Only at the very start of content that
    // is not blank does the break follow the keyword, and the caret then stays in front of it, at
    // 11. The degree sign takes two bytes, so that row starts at 7 and ends at 7 + 2 + 11 = 20.
    const std::vector<Row> rows = {
        {"empty content", "", 0, "PROJECTION ", 11},
        {"blank content is replaced", "   ", 2, "PROJECTION ", 11},
        {"after a line of its own", "INPUT", 5, "INPUT\r\nPROJECTION ", 18},
        {"on the empty last line", "INPUT\r\n", 7, "INPUT\r\nPROJECTION ", 18},
        {"at the start of the content", "INPUT", 0, "PROJECTION \r\nINPUT", 11},
        {"after the first character", "INPUT", 1, "I\r\nPROJECTION NPUT", 14},
        {"at the start of a middle line", "INPUT\r\nOUTPUT", 7, "INPUT\r\nPROJECTION OUTPUT", 18},
        {"inside a line", "INPUT\r\nOUTPUT", 10, "INPUT\r\nOUT\r\nPROJECTION PUT", 23},
        {"after non-ASCII text", "/* 40\xC2\xB0", 7, "/* 40\xC2\xB0\r\nPROJECTION ", 20},
    };
    Open();
    for (const Row& row : rows) {
        view_.Edit(row.content, row.caret);
        // The focus starts on the list, so finding it on the content afterwards proves that the
        // insertion moved it.
        view_.focus = C::lstCommands;
        view_.DoubleClick(kProjection);
        EXPECT_EQ(view_.Content(), row.expected) << row.name;
        EXPECT_EQ(view_.caret, row.expectedCaret) << row.name;
        EXPECT_EQ(view_.focus, C::rtbFile) << row.name;
    }
    EXPECT_EQ(view_.Text(C::txtDescribe), ResText(115)) << "the click of the double-click selects it";
}

TEST_F(PrjBuilderTest, EnterIsSwallowedInTheDescriptionOnly) {
    Open();
    // True means that the key is swallowed. 13 is the carriage return that Enter sends.
    EXPECT_TRUE(builder_.OnKeyPress(C::txtDescribe, 13));
    EXPECT_FALSE(builder_.OnKeyPress(C::txtDescribe, 'a'));
    EXPECT_FALSE(builder_.OnKeyPress(C::rtbFile, 13)) << "Enter breaks the content's line";
    EXPECT_FALSE(builder_.OnKeyPress(C::lstCommands, 13));
}

TEST_F(PrjBuilderTest, TheDatasetsProjectionSeedsTheContentOnOpening) {
    struct Row {
        const char* name;
        const char* fileName;
        std::string text;
        std::string expected;
    };
    // The text is put between INPUT and OUTPUT, its breaks become CR LF whichever kind the file
    // uses, and a last line without a break gets one, so that OUTPUT starts on its own line.
    // Blanks inside and at the end of a line stay as they are.
    const std::vector<Row> rows = {
        {"line feeds", "prj.adf", "Projection    UTM\nZone          13\nParameters\n",
         "INPUT\r\nProjection    UTM\r\nZone          13\r\nParameters\r\nOUTPUT"},
        {"upper-case name, CR LF", "PRJ.ADF", "Projection    GEOGRAPHIC\r\nUnits         DD\r\nParameters    \r\n",
         "INPUT\r\nProjection    GEOGRAPHIC\r\nUnits         DD\r\nParameters    \r\nOUTPUT"},
        {"no break after the last line", "prj.adf", "Projection    GEOGRAPHIC\nParameters",
         "INPUT\r\nProjection    GEOGRAPHIC\r\nParameters\r\nOUTPUT"},
    };
    for (const Row& row : rows) {
        OpenBuilder b;
        const auto grid = MakeGrid(b.bench.dir.Path(), "elev");
        MakeFile(grid / row.fileName, row.text);
        b.Open(grid.string());
        EXPECT_EQ(b.view.Content(), row.expected) << row.name;
        // The caret waits behind OUTPUT with no break after it. A keyword inserted there brings
        // its own break, as the test on coming back to the builder shows.
        EXPECT_EQ(b.view.caret, row.expected.size()) << row.name << ": the output section follows";
        EXPECT_TRUE(b.bench.reporter.reports.empty()) << row.name;
    }
}

TEST_F(PrjBuilderTest, ADatasetWithoutAUsableProjectionLeavesTheContentAlone) {
    struct Row {
        const char* name;
        std::function<std::string(const std::filesystem::path& folder)> dataset;
        // How many message boxes the opening shows. Having no projection to read is normal and
        // stays silent; only the oversized file is worth a warning.
        std::size_t warnings;
    };
    const std::vector<Row> rows = {
        {"no dataset", [](const std::filesystem::path&) { return std::string(); }, 0},
        {"no prj.adf", [](const std::filesystem::path& d) { return MakeGrid(d, "plain").string(); }, 0},
        {"a folder named prj.adf",
         [](const std::filesystem::path& d) {
             const auto grid = MakeGrid(d, "odd");
             // The name exists but is not a file, so a mere test for existence would go on and try
             // to read a folder.
             std::filesystem::create_directory(grid / "prj.adf");
             return grid.string();
         },
         0},
        {"a prj.adf larger than any projection",
         [](const std::filesystem::path& d) {
             const auto grid = MakeGrid(d, "huge");
             // One byte more than 1 MiB, 1,048,577 in all.
             MakeFile(grid / "prj.adf", std::string((1u << 20) + 1, 'x'));
             return grid.string();
         },
         1},
    };
    for (const Row& row : rows) {
        OpenBuilder b;
        b.Open(row.dataset(b.bench.dir.Path()));
        EXPECT_EQ(b.view.Content(), "") << row.name;
        EXPECT_EQ(b.bench.boxes.Shown().size(), row.warnings) << row.name;
        EXPECT_TRUE(b.bench.reporter.reports.empty()) << row.name;
    }
}

TEST_F(PrjBuilderTest, ComingBackToTheBuilderKeepsTheEditsSinceTheSeed) {
    const auto grid = MakeGrid(bench_.dir.Path(), "elev");
    MakeFile(grid / "prj.adf", "Projection    UTM\nParameters\n");
    Open(grid.string());
    view_.DoubleClick(kProjection);
    view_.Type("GEOGRAPHIC");
    const std::string edited = view_.Content();
    // Makes sure that the edit really went in behind the seed. Without a change, the comparison at
    // the end would hold even if the activation seeded the content anew.
    ASSERT_NE(edited.find("OUTPUT\r\nPROJECTION GEOGRAPHIC"), std::string::npos);
    builder_.OnActivate();  // back from another window
    EXPECT_EQ(view_.Content(), edited);
}

TEST_F(PrjBuilderTest, SavingTheWorkedExampleWritesItAndOkKeepsIt) {
    // The dialog starts in the input folder, while a good save records the folder of the chosen
    // file as the output path; both are checked below.
    bench_.host.settings.Write(settings::kSettingsSection, settings::kInputPath, "/data/in");
    Open();
    const auto target = Target();
    view_.Edit(Content(kWorkedExample));
    view_.Click(C::cmdSave);

    EXPECT_TRUE(bench_.boxes.Shown().empty());
    // The window's CR LF becomes a plain line feed in the file, and the last line, which has no
    // break in the window, gets one.
    EXPECT_EQ(ReadFile(target), JoinLines(kWorkedExample, "\n"));
    EXPECT_EQ(builder_.FileName(), target.string());
    EXPECT_FALSE(builder_.SaveFailed());
    EXPECT_EQ(bench_.host.settings.GetOutputPath(), bench_.dir.Path().string());
    ASSERT_EQ(bench_.files.asked.size(), 1u);
    const FileDialogRequest& asked = bench_.files.asked.front();
    EXPECT_EQ(asked.filter, "Projection file (*.prj)|*.prj");
    EXPECT_EQ(asked.startFolder, "/data/in");
    EXPECT_FALSE(asked.confirmOverwrite) << "an existing file is refused with the builder's own message";
    // The first arrow comes from the opening, the hourglass and the second arrow from the save.
    EXPECT_EQ(bench_.pointer.states, (std::vector<std::string>{"arrow", "hourglass", "arrow"}));

    view_.Click(C::cmdOK);
    EXPECT_EQ(view_.closed, 1);
    EXPECT_EQ(builder_.FileName(), target.string());
    EXPECT_EQ(bench_.files.asked.size(), 1u) << "OK saves nothing again";
}

TEST_F(PrjBuilderTest, TheExampleBuiltByDoubleClicksIsAccepted) {
    struct Step {
        Item item;
        const char* argument;
    };
    Open();
    const auto target = Target();
    for (const Step& step : {Step{kInput, ""}, Step{kProjection, "GEOGRAPHIC"}, Step{kUnits, "DD"}, Step{kDatum, "NAD27"},
                             Step{kParameters, ""}, Step{kOutput, ""}, Step{kProjection, "UTM"}, Step{kUnits, "METERS"},
                             Step{kZone, "13"}, Step{kDatum, "NAD83"}, Step{kParameters, ""}, Step{kEnd, ""}}) {
        // The double-click starts a new line by itself where one is needed, so only the argument
        // is typed. A keyword without an argument keeps the blank inserted after it, which is why
        // the file expected below has lines such as "INPUT " and "END ".
        view_.DoubleClick(step.item);
        view_.Type(step.argument);
    }
    // Nothing has been saved yet and the content is not empty, so OK goes through the Save dialog
    // and closes only because that save succeeds.
    view_.Click(C::cmdOK);  // saves first

    EXPECT_TRUE(bench_.boxes.Shown().empty());
    EXPECT_EQ(ReadFile(target), "INPUT \nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD27\nPARAMETERS \nOUTPUT \n"
                                "PROJECTION UTM\nUNITS METERS\nZONE 13\nDATUM NAD83\nPARAMETERS \nEND \n");
    EXPECT_EQ(view_.closed, 1);
    EXPECT_EQ(builder_.FileName(), target.string());
}

TEST_F(PrjBuilderTest, ARefusedSaveWritesNothingAndKeepsTheBuilderOpen) {
    struct Row {
        const char* name;
        const char* fileName;
        bool exists;
        std::string content;
        // What SaveFailed() must answer after the refusal. It is set when the file name is refused
        // but not when the content is, so the flag alone does not tell whether something was
        // saved.
        bool failedFlag;
    };
    const std::vector<Row> rows = {
        {"an existing file", "old.prj", true, Content(kWorkedExample), true},
        {"a name with a blank", "my file.prj", false, Content(kWorkedExample), true},
        {"content without an output section", "new.prj", false,
         Content({"INPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "PARAMETERS"}), false},
    };
    for (const Row& row : rows) {
        // A builder and folder of its own for each row, so that the count of boxes and dialog
        // requests starts at zero.
        OpenBuilder b;
        b.Open();
        const auto target = b.Target(row.fileName);
        if (row.exists) MakeFile(target, "kept");
        b.view.Edit(row.content);
        b.view.Click(C::cmdSave);
        EXPECT_EQ(b.bench.boxes.Shown().size(), 1u) << row.name << ": one message says why";
        EXPECT_EQ(b.builder.SaveFailed(), row.failedFlag) << row.name;
        EXPECT_EQ(b.builder.FileName(), "") << row.name;
        EXPECT_EQ(b.view.Content(), row.content) << row.name << ": the content is left for a correction";
        EXPECT_EQ(row.exists ? ReadFile(target) : "", row.exists ? "kept" : "") << row.name;
        EXPECT_EQ(std::filesystem::exists(target), row.exists) << row.name;
        EXPECT_EQ(b.bench.pointer.states.back(), "arrow") << row.name;

        b.view.Click(C::cmdOK);  // saves again, with the same answer
        EXPECT_EQ(b.view.closed, 0) << row.name;
        // One request from Save and one from OK, also for the row with faulty content: the builder
        // asks for a file name before it turns the content down.
        EXPECT_EQ(b.bench.files.asked.size(), 2u) << row.name;
    }
}

TEST_F(PrjBuilderTest, AnExistingFileIsRefusedWithTheFileExistsMessage) {
    Open();
    // Target sets the dialog's answer, and MakeFile then puts a file at that very path, so the
    // save meets a name that is taken.
    const auto target = MakeFile(Target("old.prj"), "kept");
    view_.Edit(Content(kWorkedExample));
    view_.Click(C::cmdSave);
    ASSERT_EQ(bench_.boxes.Shown().size(), 1u);
    // The message is built around the path from two resource strings. Searching for that part
    // leaves room for other text in the box.
    EXPECT_NE(bench_.boxes.Last().text.find(ResText(26021) + target.string() + ResText(26039)), std::string::npos)
        << bench_.boxes.Last().text;
    EXPECT_EQ(ReadFile(target), "kept");
}

TEST_F(PrjBuilderTest, AFailedWriteIsAWarningNamingTheFileAndTheReason) {
    struct Row {
        const char* name;
        std::function<void(const std::string&, const std::string&)> writer;
        const char* reason;
        const char* leftOnDisk;  // nullptr: no file
    };
    const std::vector<Row> rows = {
        {"the system refuses", [](const std::string& path, const std::string&) {
             throw std::system_error(EACCES, std::generic_category(), path);
         }, "Permission denied", nullptr},
        {"a file appeared since the check", [](const std::string& path, const std::string& bytes) {
             MakeFile(path, "theirs");
             WriteNewTextFile(path, bytes);
         }, "File exists", "theirs"},
    };
    for (const Row& row : rows) {
        OpenBuilder b;
        PrjBuilderServicesBench& bench = b.bench;
        PrjBuilder& builder = b.builder;
        FakePrjBuilderView& view = b.view;
        // The builder already has its services at this point, but the bench looks at writeNewFile
        // on every call, so setting it now still takes effect.
        bench.writeNewFile = row.writer;
        b.Open();
        const std::string target = b.Target().string();
        view.Edit(Content(kWorkedExample));
        view.Click(C::cmdSave);

        ASSERT_EQ(bench.boxes.Shown().size(), 1u) << row.name;
        const MessageBox& box = bench.boxes.Last();
        EXPECT_EQ(box.title, "Zandrel Warning") << row.name;
        EXPECT_EQ(box.icon, MessageIcon::Warning) << row.name;
        // The reason is the bare text of the error code. what() holds the path as well and would
        // bring it into the sentence a second time.
        EXPECT_EQ(box.text, "The projection file " + target + " could not be written: " + row.reason + ".") << row.name;
        EXPECT_TRUE(builder.SaveFailed()) << row.name;
        EXPECT_EQ(builder.FileName(), "") << row.name;
        EXPECT_EQ(bench.pointer.states.back(), "arrow") << row.name;
        // The builder deals with a failed write itself; the reporter is for faults that escape a
        // handler.
        EXPECT_TRUE(bench.reporter.reports.empty()) << row.name;
        EXPECT_EQ(std::filesystem::exists(target), row.leftOnDisk != nullptr) << row.name;
        if (row.leftOnDisk != nullptr) {
            EXPECT_EQ(ReadFile(target), row.leftOnDisk) << row.name << ": never appended to or replaced";
        }
        // The content is still unsaved, so OK must not close the builder, whatever the reason of
        // the failure was.
        view.Click(C::cmdOK);
        EXPECT_EQ(view.closed, 0) << row.name;
    }
}

TEST_F(PrjBuilderTest, AFailedSaveAfterAGoodOneKeepsTheBuilderOpenUntilTheNextGoodOne) {
    Open();
    const auto first = Target("first.prj");
    view_.Edit(Content(kWorkedExample));
    view_.Click(C::cmdSave);
    ASSERT_EQ(builder_.FileName(), first.string());
    view_.Click(C::cmdSave);  // the same name again: it exists now
    EXPECT_TRUE(builder_.SaveFailed());
    // The good save from before does not count while the latest attempt has failed, so OK leaves
    // the builder open.
    view_.Click(C::cmdOK);
    EXPECT_EQ(view_.closed, 0);
    // A name that is still free lets the next save succeed, which clears the way for OK.
    const auto second = Target("second.prj");
    view_.Click(C::cmdSave);
    view_.Click(C::cmdOK);
    EXPECT_EQ(view_.closed, 1);
    EXPECT_EQ(builder_.FileName(), second.string());
}

TEST_F(PrjBuilderTest, ASaveDialogLeftWithoutAFileChangesNothing) {
    Open();
    // An empty path is how the fake dialog says that the user left it without choosing a file.
    // That is no failure, so SaveFailed() stays false, yet the content is still unsaved.
    bench_.files.path = "";
    view_.Edit(Content(kWorkedExample));
    view_.Click(C::cmdSave);
    EXPECT_TRUE(bench_.boxes.Shown().empty());
    EXPECT_FALSE(builder_.SaveFailed());
    EXPECT_EQ(bench_.pointer.states.back(), "arrow");
    view_.Click(C::cmdOK);
    EXPECT_EQ(view_.closed, 0) << "nothing was saved";
    EXPECT_EQ(bench_.files.asked.size(), 2u) << "OK asked for a file again";
}

// Empty content is the one case here in which OK closes without a saved file. The caller sees it
// by the empty file name.
TEST_F(PrjBuilderTest, OkWithEmptyContentClosesWithoutSaving) {
    Open();
    view_.Click(C::cmdOK);
    EXPECT_EQ(view_.closed, 1);
    EXPECT_EQ(builder_.FileName(), "");
    EXPECT_TRUE(bench_.files.asked.empty());
}

TEST_F(PrjBuilderTest, CancelAndTheCloseBoxGiveNoFileEvenAfterASave) {
    struct Row {
        const char* name;
        std::function<void(OpenBuilder&)> close;
    };
    const std::vector<Row> rows = {
        {"Cancel", [](OpenBuilder& b) { b.view.Click(C::cmdCancel); }},
        {"the close box", [](OpenBuilder& b) { b.builder.OnCloseRequested(); }},
    };
    for (const Row& row : rows) {
        OpenBuilder b;
        b.Open();
        b.Target();
        b.view.Edit(Content(kWorkedExample));
        b.view.Click(C::cmdSave);
        // The save must have left a file name first, or finding it empty after the close would
        // prove nothing.
        ASSERT_FALSE(b.builder.FileName().empty()) << row.name;
        row.close(b);
        EXPECT_EQ(b.builder.FileName(), "") << row.name;
        EXPECT_EQ(b.view.closed, 1) << row.name;
    }
}

TEST_F(PrjBuilderTest, HelpOpensTheBuildersTopic) {
    Open();
    view_.Click(C::cmdHelp);
    builder_.OnHelpKey(C::rtbFile);
    builder_.OnHelpKey(C::lstCommands);
    builder_.OnHelpKey(C::frmPrjBuilder);
    // One entry for the button and one for each of the three help keys: the topic is the same
    // wherever help is asked for.
    EXPECT_EQ(bench_.help, std::vector<std::string>(4, "Quarnet.hlp 7200014"));
}

TEST_F(PrjBuilderTest, AFaultInAHandlerIsReportedAndTheBuilderStaysOpen) {
    Open();
    // The bench runs onHelp inside the help service, so the exception comes up through the
    // builder's own click handler, as a fault in a real help viewer would.
    bench_.onHelp = [] { throw std::runtime_error("viewer broke"); };
    view_.Click(C::cmdHelp);
    // The 1 is the severity that the builder reported, written by the bench's reporter in front of
    // the exception's text.
    EXPECT_EQ(bench_.reporter.reports, std::vector<std::string>{"1 viewer broke"});
    EXPECT_EQ(view_.closed, 0);
    EXPECT_TRUE(builder_.IsLoaded());
}

}  // namespace
}  // namespace quarnet
