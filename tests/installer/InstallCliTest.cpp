// quarnet-install without a window: the lines it prints and its exit status,
// on a scratch machine whose registration programs only record their starts.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/installer/ScratchInstallation.h"
#include "tests/support/RunCommand.h"

namespace quarnet::installer {
namespace {

namespace fs = std::filesystem;
using quarnet::testing::RunCommand;
using quarnet::testing::ShellQuote;
using testing::ScratchInstallation;

const std::string kInstaller = std::string(QUARNET_BIN_DIR) + "/quarnet-install";

class InstallCliTest : public ::testing::Test {
protected:
    // Runs the installer in folder with the scratch store, the recording
    // zregsvr first on PATH; stderr joins stdout.
    quarnet::testing::CommandResult Run(const std::string& args, const fs::path& folder = "/") {
        return RunCommand("cd " + ShellQuote(folder.string()) +
                          " && ZANDREL_REGISTRY_DIR=" + ShellQuote(machine_.storeFolder.string()) +
                          " PATH=" + ShellQuote(machine_.standIns.string()) + ":\"$PATH\" " + kInstaller + " " + args +
                          " 2>&1");
    }
    std::string Source() const { return "--source " + ShellQuote(machine_.source.string()); }
    // The expected lines carry the libraries and wexmarl in single quotes, but zregsvr and the
    // folders of the help steps without them.
    std::string Shown(const fs::path& path) const { return "'" + path.string() + "'"; }

    ScratchInstallation machine_;
};

TEST_F(InstallCliTest, EachStepIsPrintedWithItsResult) {
    machine_.SetProductFolder();
    const std::string zregsvr = machine_.registrationProgram.string();
    const std::string tool = Shown(machine_.source / "libquarnet.so");
    const std::string texts = Shown(machine_.source / "libquarnetres.so");
    const std::string wexmarl = Shown(machine_.product / "bin" / "wexmarl");
    const std::string help = (machine_.product / "help").string();
    struct Case {
        const char* name;
        std::string args;
        std::string output;
    };
    // The cases build on each other: the first install adds the help entry, the second finds it
    // and reports "updated", and the uninstall then has pages and an entry to remove. Reordering
    // them changes the expected output.
    const Case cases[] = {
        {"install", "--install " + Source(),
         "run " + zregsvr + " " + tool + " /s: exit 0\n"
         "run " + zregsvr + " " + texts + " /s: exit 0\n"
         "run " + wexmarl + " " + tool + " /s /a2 /a3: exit 0\n"
         "copy " + (machine_.source / "help/Quarnet").string() + " to " + help + "/Quarnet: done\n"
         "help-file table: Quarnet.hlp = " + help + ": added\n"},
        {"install again", Source() + " --install",
         "run " + zregsvr + " " + tool + " /s: exit 0\n"
         "run " + zregsvr + " " + texts + " /s: exit 0\n"
         "run " + wexmarl + " " + tool + " /s /a2 /a3: exit 0\n"
         "copy " + (machine_.source / "help/Quarnet").string() + " to " + help + "/Quarnet: done\n"
         "help-file table: Quarnet.hlp = " + help + ": updated\n"},
        {"uninstall", "--uninstall " + Source(),
         "run " + wexmarl + " " + tool + " /u /s /a2 /a3: exit 0\n"
         "run " + zregsvr + " " + tool + " /u /s: exit 0\n"
         "run " + zregsvr + " " + texts + " /u /s: exit 0\n"
         "remove " + help + "/Quarnet: done\n"
         "help-file table: remove Quarnet.hlp: removed\n"},
    };
    for (const Case& c : cases) {
        const auto result = Run(c.args);
        EXPECT_EQ(result.status, 0) << c.name;
        // The whole output is compared, so an extra line or two steps in another order fail as
        // well.
        EXPECT_EQ(result.output, c.output) << c.name;
    }
}

// The statuses told apart are 1 for a machine without the product, 2 for a command line that is
// not understood and 3 for a run in which a step failed.
TEST_F(InstallCliTest, ExitStatusSaysWhetherItRan) {
    struct Case {
        const char* name;
        bool product;
        std::string args;
        int status;
        std::string output;  // empty: not compared
    };
    // The two cases without the product must stay first, because SetProductFolder is not undone
    // between cases.
    const Case cases[] = {
        {"install without the product", false, "--install " + Source(), 1,
         "Warning\nKorvane Desktop is not installed on this machine.\n"
         "Please install Korvane Desktop and Zandrel before installing this tool.\n"},
        {"uninstall without the product", false, "--uninstall " + Source(), 1,
         "Warning\nKorvane Desktop is not installed on this machine.\nStopping uninstall.\n"},
        {"two actions", true, "--install --uninstall", 2,
         "usage: quarnet-install [--install | --uninstall] [--source DIR]\n"},
        {"a source without its folder", true, "--install --source", 2, ""},
        {"an unknown switch", true, "--install /s", 2, ""},
        // The source folder's help is missing: the rest is done, the run fails.
        {"the help cannot be copied", true, "--install --source " + ShellQuote(machine_.dir.Path().string()), 3, ""},
    };
    for (const Case& c : cases) {
        if (c.product) machine_.SetProductFolder();
        const auto result = Run(c.args);
        EXPECT_EQ(result.status, c.status) << c.name;
        // Where the output is left empty, only the status counts.
        if (!c.output.empty()) {
            EXPECT_EQ(result.output, c.output) << c.name;
        }
    }
    // The count covers the whole table: zregsvr for the two libraries and wexmarl once. Neither
    // the refused command lines nor the runs without the product may have started a program.
    EXPECT_EQ(machine_.Starts().size(), 3u) << "only the last case registers";
}

// The installer is started inside the source folder and gets no --source. The library must still
// reach zregsvr with its full path, as the expected start shows.
TEST_F(InstallCliTest, WithoutASourceTheCurrentFolderIsTheSource) {
    machine_.SetProductFolder();
    const auto result = Run("--install", machine_.source);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(machine_.Starts().front(),
              ScratchInstallation::Start(machine_.registrationProgram, {(machine_.source / "libquarnet.so").string(), "/s"}));
    EXPECT_TRUE(fs::exists(machine_.product / "help" / "Quarnet" / "7200001.html"));
}

}  // namespace
}  // namespace quarnet::installer
