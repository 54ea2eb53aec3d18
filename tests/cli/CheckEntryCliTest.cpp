/*
 * Runs the entry checks of the quarnet program as a user would, through the shell, and compares
 * exit status and printed text. The fixture makes a work folder with a grid, a coverage and a
 * plain file, and points the program at a registry folder of its own, so the user's settings play
 * no part. An accepted entry ends with status 0, a refused one with 1 and a wrong command line
 * with 2. The batch switch selects the checks of the batch cells, whose wording and order differ
 * in places from those of the single field.
 */
#include <gtest/gtest.h>

#include "platform/registry/SqliteRegistryStore.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace quarnet::testing {
namespace {

class CheckEntryCli : public ::testing::Test {
protected:
    CheckEntryCli() {
        MakeGrid(w_, "dem");
        MakeCoverage(w_, "roads");
        MakeFile(w_ / "a.prj");
    }
    // Only standard output is captured, since standard error is dropped, so the exact comparisons
    // below cover just what the program prints there.
    CommandResult Quarnet(const std::string& args) {
        return RunCommand("ZANDREL_REGISTRY_DIR=" + ShellQuote((dir_ / "registry").string()) + " " + QUARNET_BIN_DIR +
                          "/quarnet " + args + " 2>/dev/null");
    }
    // Quoting is needed for names such as 1c;v, where a bare semicolon would end the shell
    // command.
    std::string W(const std::string& rest) const { return ShellQuote((w_ / rest).string()); }

    // Must stay declared before w_, whose initializer uses it.
    TempDir dir_;
    std::filesystem::path w_ = dir_ / "work";
};

TEST_F(CheckEntryCli, InputsFilesAndOutputs) {
    EXPECT_EQ(Quarnet("check-input " + W("dem")).output, "accepted\n");
    EXPECT_EQ(Quarnet("check-input " + W("roads") + " --batch").status, 0);
    const auto notDataset = Quarnet("check-input " + W("a.prj"));
    EXPECT_EQ(notDataset.status, 1);
    // The field's message ends in "Cover or grid" and the batch one in "Cover or Grid". The whole
    // text is compared, so the difference in case counts.
    EXPECT_EQ(notDataset.output, "Zandrel Warning\n" + (w_ / "a.prj").string() + " is not a valid Cover or grid.\nrefused\n");
    EXPECT_EQ(Quarnet("check-input " + W("a.prj") + " --batch").output,
              "Zandrel Warning\n" + (w_ / "a.prj").string() + " is not a valid Cover or Grid.\nrefused\n");
    EXPECT_EQ(Quarnet("check-file " + W("a.prj") + " --ext prj").status, 0);
    EXPECT_EQ(Quarnet("check-file " + W("a.prj") + " --ext txt").output,
              "Zandrel Warning\nInvalid entry.\nSpecified file must have a .txt extension.\nrefused\n");
    // The existing grid dem is refused as a new output, while mode 1 accepts the same name.
    EXPECT_EQ(Quarnet("check-output " + W("dem")).status, 1);
    EXPECT_EQ(Quarnet("check-output " + W("dem") + " --mode 1").status, 0);
    // The name 1c;v breaks two rules, and only the first one met is reported: the field names the
    // semicolon, the batch check below names the leading digit.
    EXPECT_EQ(Quarnet("check-output " + W("1c;v")).output,
              "Zandrel Warning\nThe specified dataset is invalid.\nValid dataset names must not contain characters such as "
              "';'.\nrefused\n");
    EXPECT_EQ(Quarnet("check-output " + W("1c;v") + " --batch").output,
              "Zandrel Warning\nInvalid entry.\nSpecified name must not begin with a numeric character.\nrefused\n");
}

// A hidden name is no grid's or coverage's, in the field or in the cells,
// whether or not the output must be new.
TEST_F(CheckEntryCli, AHiddenNameIsNoOutput) {
    for (const char* args : {"", " --batch", " --mode 1", " --batch --mode 1"}) {
        for (const char* name : {".hid", ".hidg", ".roads"}) {
            const auto result = Quarnet("check-output " + W(name) + args);
            EXPECT_EQ(result.output, "Zandrel Warning\nInvalid entry.\nSpecified name must not begin with a period: "
                                     "such a name is hidden.\nrefused\n")
                << name << args;
            EXPECT_EQ(result.status, 1) << name << args;
        }
    }
}

// A folder an output is being written in looks like the dataset it will be.
TEST_F(CheckEntryCli, AHiddenFolderIsNoInput) {
    // The copies hold the files of a real grid and coverage, so the name alone can be the reason
    // for refusing them.
    std::filesystem::copy(w_ / "dem", w_ / ".dem.partial-42");
    std::filesystem::copy(w_ / "roads", w_ / ".roads.partial-42");
    const struct {
        const char* name;
        std::string args;
    } cases[] = {
        {"a grid being written", "check-input " + W(".dem.partial-42")},
        {"a coverage being written", "check-input " + W(".roads.partial-42")},
        {"a grid being written, in the batch grid", "check-input " + W(".dem.partial-42") + " --batch"},
        {"a grid being written, with a trailing separator", "check-input " + W(".dem.partial-42/")},
    };
    for (const auto& c : cases) {
        const auto result = Quarnet(c.args);
        EXPECT_EQ(result.status, 1) << c.name << "\n" << result.output;
        // The search text stops before the word grid, so it fits both the field's and the batch
        // wording.
        EXPECT_NE(result.output.find("is not a valid Cover or"), std::string::npos) << c.name << "\n" << result.output;
    }
}

TEST_F(CheckEntryCli, BareNamesCompleteFromTheInstancesFolders) {
    // Opens the same registry folder that Quarnet hands to the program, so the program finds the
    // value written here.
    zandrel::registry::SqliteRegistryStore store{zandrel::registry::RegistryHiveFiles(dir_ / "registry")};
    const std::string settings = "\\HKEY_CURRENT_USER\\Software\\Ostrel\\Zandrel\\4711\\Settings";
    store.CreateKeyPath(settings);
    store.SetValue(settings, "Input Path", w_.string());
    // The bare name dem is completed with the Input Path of instance 4711, giving the grid in the
    // work folder.
    EXPECT_EQ(Quarnet("check-input dem --instance 4711").status, 0);
    EXPECT_EQ(Quarnet("check-input dem").status, 1) << "a fresh instance has no folders";
}

// Status 2 sets a command that could not be understood apart from an entry that was checked and
// refused, which gives 1. The ext option belongs to check-file, so check-input turns it down.
TEST_F(CheckEntryCli, WrongUsage) {
    EXPECT_EQ(Quarnet("check-input").status, 2);
    EXPECT_EQ(Quarnet("check-output x --mode 3").status, 2);
    EXPECT_EQ(Quarnet("check-input x --ext prj").status, 2);
    EXPECT_EQ(Quarnet("check-file a b").status, 2);
}

}  // namespace
}  // namespace quarnet::testing
