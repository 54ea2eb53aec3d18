// F1 on every control of every window opens a page of its own: the context
// number the control hands the help viewer resolves to that topic's page in
// the help the tool ships, not to the overview the viewer falls back to.
#include <gtest/gtest.h>

#include "dialog/DialogLayout.h"
#include "execution/DataLocks.h"
#include "platform/objects/LockManager.h"
#include "projection/builder/PrjBuilderDesign.h"
#include "tests/help/HelpPages.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"
#include "ui/HelpTopics.h"

namespace quarnet::testing {
namespace {

struct Help {
    std::string window;
    std::string control;
    std::string file;
    std::int32_t context;
};

// The main dialog's controls give their own topic; one without gives the
// overview, as the dialog's F1 does.
std::vector<Help> MainDialogHelp() {
    std::vector<Help> help;
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const auto id = static_cast<ControlId>(i);
        const std::int32_t topic = HelpContextOf(id);
        help.push_back({"main dialog", ControlName(id), "Quarnet.hlp", topic != 0 ? topic : kOverviewTopic});
    }
    return help;
}

std::vector<Help> BuilderHelp() {
    std::vector<Help> help;
    for (std::size_t i = 0; i < kPrjBuilderControlCount; ++i) {
        const auto id = static_cast<PrjBuilderControl>(i);
        help.push_back({"projection file builder", ControlName(id), "Quarnet.hlp", HelpContextOf(id)});
    }
    return help;
}

// The retry box of a lock another run holds, as a run shows it.
Help LockRetryHelp() {
    TempDir dir;
    const std::string dataset = (dir / "dem").string();
    ostrel::LockManager other, mine;
    EXPECT_TRUE(other.SetLock(dataset, ostrel::LockManager::kWrite));
    RecordingMessageBoxService boxes;
    boxes.ScriptAnswers({MessageAnswer::Cancel});
    EXPECT_FALSE(AcquireLocks({"LOCKMANAGER " + dataset + " SET READ"}, mine, boxes));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    if (boxes.Shown().empty()) return {"lock retry box", "Help", "", 0};
    return {"lock retry box", "Help", boxes.Last().helpFile, boxes.Last().helpContext};
}

TEST(HelpTopicsOfControls, EveryControlsTopicIsAPageOfItsOwn) {
    TempDir dir;
    TestHost host(dir / "registry");  // no help-file table: the help beside the tool
    std::vector<Help> all = MainDialogHelp();
    for (const Help& help : BuilderHelp()) all.push_back(help);
    all.push_back(LockRetryHelp());
    for (const Help& help : all) {
        const auto expected =
            kHelpFolder / std::filesystem::path(help.file).stem() / (std::to_string(help.context) + ".html");
        EXPECT_EQ(LocateHelpTopic(host.registry, help.file, help.context, kHelpFolder), expected)
            << help.window << ", " << help.control << ": " << help.file << " " << help.context;
    }
}

}  // namespace
}  // namespace quarnet::testing
