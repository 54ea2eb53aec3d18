// The installer's steps on a scratch machine, with real processes standing in
// for the registration programs: what each button starts, in which order and
// with which arguments, what it copies and what it enters in the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "installer/CollectingInstallReport.h"
#include "installer/InstallReport.h"
#include "installer/QuarnetInstaller.h"
#include "installer/SpawnedProgramLauncher.h"
#include "platform/registry/RegistryAccess.h"
#include "tests/installer/ScratchInstallation.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "ui/HelpTopics.h"
#include "ui/MousePointerService.h"

namespace quarnet::installer {
namespace {

namespace fs = std::filesystem;
using testing::ScratchInstallation;

// Runs QuarnetInstaller with a real process launcher, against a scratch store and folders, and
// records what it shows and reports. NotedPointer and RecordedReport take the place of the mouse
// pointer and the step report, and the fixture hands them to the installer along with the store,
// the launcher and a recording message box. The tests compare the log of started programs, the
// help-file table, the copied pages and the recorded steps. The last test checks
// SpawnedProgramLauncher by itself.
class NotedPointer final : public MousePointerService {
public:
    void SetHourglass() override { shapes += 'H'; }
    void SetArrow() override { shapes += 'A'; }
    std::string shapes;
};

// Steps are kept in the order they are reported, which lets the tests address them by index.
// Nothing clears the list between runs, so after a repeated installation only its end belongs to
// the latest one.
class RecordedReport final : public InstallReport {
public:
    void StepDone(const InstallStep& step) override { steps.push_back(step); }
    std::vector<InstallStep> steps;
};

// Joins name and data as "name=data", so one comparison covers the names, their case, the values,
// the order and any entry too many.
std::vector<std::string> Entries(const std::vector<zandrel::registry::RegistryValue>& values) {
    std::vector<std::string> entries;
    for (const auto& value : values) entries.push_back(value.name + "=" + value.data);
    return entries;
}

class QuarnetInstallerTest : public ::testing::Test {
protected:
    bool Install() { return installer_.Install(machine_.source); }
    bool Uninstall() { return installer_.Uninstall(machine_.source); }
    // Gives the log line expected for a start, with the library as first argument and the switches
    // behind it. switches is taken by value because the library is inserted into it.
    std::string Start(const fs::path& program, const fs::path& library, std::vector<std::string> switches) {
        switches.insert(switches.begin(), library.string());
        return ScratchInstallation::Start(program, switches);
    }
    // Gives "none" when the table has no such entry, which tells a missing entry from one with any
    // other value.
    std::string HelpEntryOf(const std::string& name) {
        return RegistryAccess(machine_.store).ReadRegistryValue(kHelpFileTableKey, name, "none");
    }

    ScratchInstallation machine_;
    SpawnedProgramLauncher launcher_;
    quarnet::testing::RecordingMessageBoxService boxes_;
    NotedPointer pointer_;
    RecordedReport report_;
    // Built from the members above, so it must be declared after them. tool_, texts_ and
    // wexmarlInBin_ likewise need machine_ to exist first.
    QuarnetInstaller installer_{{machine_.store, launcher_, boxes_, pointer_, report_}, machine_.registrationProgram};
    const fs::path tool_ = machine_.source / "libquarnet.so";
    const fs::path texts_ = machine_.source / "libquarnetres.so";
    const fs::path wexmarlInBin_ = machine_.product / "bin" / "wexmarl";
};

TEST_F(QuarnetInstallerTest, WithoutTheProductEachButtonSaysSoAndChangesNothing) {
    struct Case {
        const char* name;
        const char* sourceDir;  // nullptr: no value
        bool install;
        const char* secondLine;
    };
    const Case cases[] = {
        {"install, no value", nullptr, true, "Please install Korvane Desktop and Zandrel before installing this tool."},
        {"install, UNDEFINED", "UNDEFINED", true,
         "Please install Korvane Desktop and Zandrel before installing this tool."},
        {"install, blank", "  ", true, "Please install Korvane Desktop and Zandrel before installing this tool."},
        {"uninstall, no value", nullptr, false, "Stopping uninstall."},
        {"uninstall, UNDEFINED", "UNDEFINED", false, "Stopping uninstall."},
    };
    // What an earlier installation left must stay.
    fs::copy(machine_.source / "help", machine_.product / "help", fs::copy_options::recursive);
    // Pages and an entry from before are put in place, so that the checks after the loop can show
    // that neither action touched them.
    machine_.store.CreateKeyPath(kHelpFileTableKey);
    machine_.store.SetValue(kHelpFileTableKey, "Quarnet.hlp", "/earlier/help");
    for (const Case& c : cases) {
        if (c.sourceDir != nullptr) machine_.SetProductFolder(c.sourceDir);
        // Cleared for each case, so that the count of one box below means this case's box.
        boxes_.Clear();
        EXPECT_FALSE(c.install ? Install() : Uninstall()) << c.name;
        ASSERT_EQ(boxes_.Shown().size(), 1u) << c.name;
        EXPECT_EQ(boxes_.Last().title, "Warning") << c.name;
        EXPECT_EQ(boxes_.Last().text, std::string("Korvane Desktop is not installed on this machine.\r\n") + c.secondLine)
            << c.name;
        EXPECT_EQ(boxes_.Last().icon, MessageIcon::Warning) << c.name;
        EXPECT_TRUE(boxes_.Last().foreground) << c.name;
        // shapes grows over the cases; its last letter is the pointer as this case left it.
        EXPECT_EQ(pointer_.shapes.back(), 'A') << c.name << ": the box waits with the arrow";
    }
    // Checked after the loop, so one start or one reported step in any of the cases fails the
    // test.
    EXPECT_TRUE(machine_.Starts().empty());
    EXPECT_TRUE(report_.steps.empty());
    EXPECT_EQ(HelpEntryOf("Quarnet.hlp"), "/earlier/help");
    EXPECT_TRUE(fs::exists(machine_.product / "help" / "Quarnet" / "7200000.html"));
}

// The folders hold blanks: each path reaches the program as one argument.
TEST_F(QuarnetInstallerTest, InstallRegistersBothLibrariesThenTheCategoriesThenEntersTheHelp) {
    machine_.SetProductFolder();
    EXPECT_TRUE(Install());
    // The comparison fixes the order and the arguments: both libraries go to zregsvr before
    // wexmarl is started for the tool's library alone.
    EXPECT_EQ(machine_.Starts(), (std::vector<std::string>{
                                     Start(machine_.registrationProgram, tool_, {"/s"}),
                                     Start(machine_.registrationProgram, texts_, {"/s"}),
                                     Start(wexmarlInBin_, tool_, {"/s", "/a2", "/a3"}),
                                 }));
    // The entry holds the folder above "Quarnet", not the pages' own folder; the lookup below adds
    // "Quarnet" and the page's name to it.
    EXPECT_EQ(HelpEntryOf("Quarnet.hlp"), (machine_.product / "help").string());
    // The tool finds its pages where the table says.
    EXPECT_EQ(LocateHelpTopic(RegistryAccess(machine_.store), "Quarnet.hlp", 7200001, "/nowhere"),
              machine_.product / "help" / "Quarnet" / "7200001.html");
    // One hourglass at the start and one arrow at the end, with no change in between.
    EXPECT_EQ(pointer_.shapes, "HA");
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(QuarnetInstallerTest, UninstallRemovesTheCategoriesThenBothLibrariesThenTheHelp) {
    machine_.SetProductFolder();
    // An empty name puts wexmarl in the product folder itself, where uninstalling looks first; the
    // expected start below names that place and not bin.
    machine_.PutCategoryProgramIn("");
    ASSERT_TRUE(Install());
    // The log is removed so that Starts() holds only what the uninstall started.
    fs::remove(machine_.log);
    EXPECT_TRUE(Uninstall());
    // The reverse of installing: the categories are removed while the libraries are still
    // registered.
    EXPECT_EQ(machine_.Starts(), (std::vector<std::string>{
                                     Start(machine_.product / "wexmarl", tool_, {"/u", "/s", "/a2", "/a3"}),
                                     Start(machine_.registrationProgram, tool_, {"/u", "/s"}),
                                     Start(machine_.registrationProgram, texts_, {"/u", "/s"}),
                                 }));
    EXPECT_FALSE(fs::exists(machine_.product / "help" / "Quarnet"));
    EXPECT_TRUE(fs::exists(machine_.product / "help")) << "the product's help folder is the product's";
    EXPECT_TRUE(machine_.HelpFileTable().empty());
    EXPECT_TRUE(boxes_.Shown().empty());
}

// However an earlier installation wrote the name, the entry is found and
// updated where it is; the table's other entries are not touched.
TEST_F(QuarnetInstallerTest, InstallingAgainUpdatesTheHelpEntryInPlace) {
    struct Case {
        const char* name;
        const char* earlierName;  // nullptr: the first install writes it
    };
    const Case cases[] = {{"second install", nullptr}, {"upper case", "QUARNET.HLP"}, {"lower case", "quarnet.hlp"}};
    machine_.SetProductFolder();
    for (const Case& c : cases) {
        // Each case begins with a table that holds only the foreign entry, whatever the case
        // before left there.
        machine_.store.DeleteKeyTree(kHelpFileTableKey);
        machine_.store.CreateKeyPath(kHelpFileTableKey);
        machine_.store.SetValue(kHelpFileTableKey, "Other.hlp", "/other");
        // Without an earlier name a first installation writes the entry, and the common one below
        // is then the second.
        if (c.earlierName == nullptr) {
            ASSERT_TRUE(Install());
        } else {
            machine_.store.SetValue(kHelpFileTableKey, c.earlierName, "/old/place");
        }
        ASSERT_TRUE(Install()) << c.name;
        // The name keeps the case it was found in: "QUARNET.HLP" with "/old/place" stays
        // "QUARNET.HLP" and only its data becomes the product's help folder. A second entry under
        // "Quarnet.hlp" would fail the comparison.
        const std::string expectedName = c.earlierName != nullptr ? c.earlierName : "Quarnet.hlp";
        EXPECT_EQ(Entries(machine_.HelpFileTable()),
                  (std::vector<std::string>{"Other.hlp=/other", expectedName + "=" + (machine_.product / "help").string()}))
            << c.name;
        EXPECT_EQ(report_.steps.back().result, "updated") << c.name;
    }
}

TEST_F(QuarnetInstallerTest, UninstallWithoutTheHelpSkipsItsStepsAndRunsTheRest) {
    machine_.SetProductFolder();
    EXPECT_TRUE(Uninstall());
    EXPECT_EQ(machine_.Starts().size(), 3u);
    // The three program starts come first, then the pages at index 3 and the table entry at index
    // 4. A step that is skipped is still reported, so the count stays five.
    ASSERT_EQ(report_.steps.size(), 5u);
    EXPECT_EQ(report_.steps[3].result, "skipped: not there");
    EXPECT_EQ(report_.steps[4].result, "skipped: not there");
    // Finding nothing to remove is no failure, which keeps a repeated uninstall from being
    // reported as one.
    for (const auto& step : report_.steps) EXPECT_FALSE(step.failed) << step.action;
    // An entry whose pages are gone is still removed, whatever its case.
    machine_.store.CreateKeyPath(kHelpFileTableKey);
    machine_.store.SetValue(kHelpFileTableKey, "QUARNET.HLP", "/gone");
    // The pages are still missing on this second run, so the entry's removal cannot depend on
    // them.
    EXPECT_TRUE(Uninstall());
    EXPECT_TRUE(machine_.HelpFileTable().empty());
}

// Registration looks in the product's bin first, unregistration in the
// product's folder first; each takes the other folder when its own lacks it.
TEST_F(QuarnetInstallerTest, TheCategoryProgramIsStartedFromTheFolderThatHoldsIt) {
    struct Case {
        const char* name;
        std::vector<std::string> holders;
        bool install;
        const char* startedFrom;  // nullptr: not started
    };
    // The "both" cases show the preference: installing takes bin and uninstalling the product
    // folder. An empty string stands for the product folder itself.
    const Case cases[] = {
        {"install, bin", {"bin"}, true, "bin"},
        {"install, folder", {""}, true, ""},
        {"install, both", {"bin", ""}, true, "bin"},
        {"install, neither", {}, true, nullptr},
        {"uninstall, bin", {"bin"}, false, "bin"},
        {"uninstall, folder", {""}, false, ""},
        {"uninstall, both", {"bin", ""}, false, ""},
        {"uninstall, neither", {}, false, nullptr},
    };
    machine_.SetProductFolder();
    for (const Case& c : cases) {
        // The machine is shared by the cases, so programs and log are cleared before each one.
        machine_.RemoveCategoryPrograms();
        for (const auto& folder : c.holders) machine_.PutCategoryProgramIn(folder);
        fs::remove(machine_.log);
        // Succeeds in the "neither" cases too: a missing category program does not make the action
        // fail.
        ASSERT_TRUE(c.install ? Install() : Uninstall()) << c.name;
        const auto starts = machine_.Starts();
        std::vector<std::string> categoryStarts;
        for (const auto& line : starts) {
            // A log line is the program's path, then " [" and the arguments. Cutting there leaves
            // the path, which is all this test compares.
            if (line.find("/wexmarl ") != std::string::npos) categoryStarts.push_back(line.substr(0, line.find(" [")));
        }
        if (c.startedFrom == nullptr) {
            EXPECT_TRUE(categoryStarts.empty()) << c.name;
            // The two that remain are zregsvr's, one for each library.
            EXPECT_EQ(starts.size(), 2u) << c.name << ": the registrations still run";
        } else {
            EXPECT_EQ(categoryStarts, std::vector<std::string>{(machine_.product / c.startedFrom / "wexmarl").string()})
                << c.name;
        }
    }
}

TEST_F(QuarnetInstallerTest, AProgramThatCannotStartDoesNotStopTheOthers) {
    machine_.SetProductFolder();
    // With zregsvr gone both library registrations fail to start, yet wexmarl must still run and
    // the help must still be entered.
    fs::remove(machine_.registrationProgram);
    EXPECT_TRUE(Install());
    EXPECT_EQ(machine_.Starts(), std::vector<std::string>{Start(wexmarlInBin_, tool_, {"/s", "/a2", "/a3"})});
    ASSERT_EQ(report_.steps.size(), 5u);
    // The text after the colon is the system's message for a file that does not exist, so the
    // launcher has to pass on the error of the failed start.
    EXPECT_EQ(report_.steps[0].result, "not started: No such file or directory");
    EXPECT_FALSE(report_.steps[0].failed) << "the programs' outcomes are not judged";
    EXPECT_EQ(HelpEntryOf("Quarnet.hlp"), (machine_.product / "help").string());
}

// Nothing points the tool at help that is not there, and what went before stays.
TEST_F(QuarnetInstallerTest, HelpThatCannotBeCopiedIsNotEnteredAndTheWindowSaysSo) {
    machine_.SetProductFolder();
    fs::remove_all(machine_.source / "help");
    // Installing still answers true when the copy fails; the failure is carried by the reported
    // step and not by the return value.
    EXPECT_TRUE(Install());
    EXPECT_EQ(machine_.Starts().size(), 3u);
    // The entry depends on the copy: it is written only when the pages are in place.
    EXPECT_EQ(HelpEntryOf("Quarnet.hlp"), "none");
    CollectingInstallReport window;
    // The recorded steps are replayed into the report the window uses, which shows them in one
    // box. Only the copy may appear there: the entry that was left out does not count as a
    // failure.
    for (const auto& step : report_.steps) window.StepDone(step);
    window.ShowFailures(boxes_);
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, "These steps did not succeed:\r\ncopy " + (machine_.source / "help" / "Quarnet").string() +
                                      " to " + (machine_.product / "help" / "Quarnet").string() +
                                      ": failed: there is no such folder");
}

// The product's help folder as the source's: installing must not clear the
// pages it is about to copy.
TEST_F(QuarnetInstallerTest, InstallingFromTheProductsOwnHelpKeepsThePages) {
    machine_.SetProductFolder();
    fs::rename(machine_.source / "help", machine_.product / "help");
    // The link makes source and target the same folder under two different paths, so comparing the
    // path texts would not reveal it. Clearing the target before copying would delete the only
    // pages there are.
    fs::create_directory_symlink(machine_.product / "help", machine_.source / "help");
    EXPECT_TRUE(Install());
    EXPECT_TRUE(fs::exists(machine_.product / "help" / "Quarnet" / "7200001.html"));
    EXPECT_EQ(HelpEntryOf("Quarnet.hlp"), (machine_.product / "help").string());
}

// A program that cannot start gives exit code 1, the same as one that ran and ended with 1, so
// Started() is needed to tell them apart.
TEST(SpawnedProgramLauncherTest, GivesTheExitStatusOrOneWhenTheProgramCannotStart) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitCode;
        bool started;
    };
    // A shell that ends itself with signal 15 must give 128 + 15 = 143, the shells' own
    // convention. In the case with the blank, "sh" becomes $0 and "a b" is $1; if the launcher
    // split it, $# would be 2 and the status 1. An empty list must be refused without a start.
    const Case cases[] = {
        {"success", {"/bin/sh", "-c", "exit 0"}, 0, true},
        {"its own status", {"/bin/sh", "-c", "exit 7"}, 7, true},
        {"ended by a signal", {"/bin/sh", "-c", "kill -TERM $$"}, 128 + 15, true},
        {"an argument with a blank is one", {"/bin/sh", "-c", "[ $# -eq 1 ] && [ \"$1\" = 'a b' ]", "sh", "a b"}, 0, true},
        {"no such program", {"/nonexistent/zregsvr", "/s"}, 1, false},
        {"nothing to start", {}, 1, false},
    };
    SpawnedProgramLauncher launcher;
    for (const Case& c : cases) {
        const LaunchOutcome outcome = launcher.LaunchAppAndWait(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(outcome.Started(), c.started) << c.name;
    }
}

}  // namespace
}  // namespace quarnet::installer
