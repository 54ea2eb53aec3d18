/*
 * Exercises ZrQuarnet through the several interfaces it offers a host, with fakes around it for
 * pictures, catalog, hook, engine and dialog. Selected names go from FakeCatalog through the hook
 * into Enabled, which collects them; OnClick then has the injected factory make a dialog and
 * passes it the engine, the names and the modality, which DialogLog records. A loaded dialog marks
 * the tool as running in the shared settings, and while that mark stands a further start gives a
 * warning box instead of a dialog.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "datasets/ToolSettings.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/host/HostCatalog.h"
#include "platform/host/HostHook.h"
#include "platform/host/PictureLibrary.h"
#include "plugin/ToolDialog.h"
#include "plugin/ZrQuarnet.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/RecordingMessageBoxService.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"

namespace quarnet {
namespace {

using namespace ostrel;

class FakePicture final : public zandrel::Picture {
public:
    std::int32_t Handle() const override { return 4242; }
};

// Hands out the same picture for any id and notes the ids, so a test can compare the object itself
// and see which pictures were looked up.
class FakePictures final : public zandrel::PictureLibrary {
public:
    std::shared_ptr<zandrel::Picture> PictureById(int id) override {
        asked.push_back(id);
        return picture;
    }
    std::shared_ptr<FakePicture> picture = std::make_shared<FakePicture>();
    std::vector<int> asked;
};

// Sits at the catalog root without a location name, so an empty selection leaves the tool nothing
// to work on. Setting unreachable makes reading the selection throw.
class FakeCatalog final : public HostCatalog {
public:
    NameList SelectedNames() override {
        if (unreachable) throw std::runtime_error("no catalog");
        return selected;
    }
    NamePtr LocationName() override { return nullptr; }
    bool LocationIsCatalogRoot() override { return true; }
    NameList selected;
    bool unreachable = false;
};

class FakeHook final : public zandrel::HostHook {
public:
    HostCatalog* Catalog() override { return &catalog; }
    CatalogApplication* Application() override { return nullptr; }
    FakeCatalog catalog;
};

// Lives in the fixture because the dialogs are made inside the tool, out of the test's reach. The
// optionals tell "not called" from a call with 0, which matters for an empty list.
struct DialogLog {
    int loads = 0;
    std::shared_ptr<vel::VelAutomationServer> engine;
    std::optional<std::size_t> prepopulated;
    std::optional<std::int32_t> shownWith;
};

class FakeDialog final : public ToolDialog {
public:
    FakeDialog(DialogLog& log, const ToolSettings& settings) : log_(log), settings_(settings) {}
    void Load() override {
        // Nothing in this fake takes the mark back, so a test that wants a second dialog has to
        // clear it in the settings itself.
        ++log_.loads;
        settings_.SetToolRunning(true);
    }
    void VelInit(std::shared_ptr<vel::VelAutomationServer> engine) override { log_.engine = std::move(engine); }
    void PrePopulate(const zandrel::ToolInput& input) override {
        // 99 stands for an input that is not a list of names; no test expects that size.
        log_.prepopulated = std::holds_alternative<NameList>(input) ? std::get<NameList>(input).size() : 99;
    }
    void Show(std::int32_t modality) override { log_.shownWith = modality; }

private:
    DialogLog& log_;
    const ToolSettings& settings_;
};

// Does nothing; the tests only compare its pointer, to see that the engine given to the tool is
// the one the dialog gets.
class NullEngine final : public vel::VelAutomationServer {
public:
    int Command(vel::MessageList*, const std::string&) override { return 0; }
    std::string GetVariable(const std::string&) override { return {}; }
};

class ZrQuarnetTest : public ::testing::Test {
protected:
    ZrQuarnetTest() {
        testing::MakeGrid(dir_ / "work", "dem");
        // The library hook is static and so outlives a single test. Clearing it keeps a hook from
        // an earlier test from enabling the tool where "no hook" is expected.
        ZrQuarnet::SetLibraryHook(nullptr);
    }
    NamePtr Coverage() {
        return std::make_shared<DatasetName>("roads", kFeatureDataset,
                                             std::make_shared<WorkspaceName>("/w", kCoverageWorkspaceFactory));
    }
    // Names the grid that the constructor made on disk, folder and name alike; the two have to be
    // changed together.
    NamePtr Grid() {
        return std::make_shared<DatasetName>("dem", kRasterDataset,
                                             std::make_shared<WorkspaceName>((dir_ / "work").string(), "x"));
    }
    // In the same workspace as the coverage, so it is the dataset, not its place, that makes the
    // tool refuse it.
    NamePtr Table() {
        return std::make_shared<DatasetName>("roads.pat", 10, std::make_shared<WorkspaceName>("/w", kCoverageWorkspaceFactory));
    }

    testing::TempDir dir_;
    testing::TestHost host_{dir_ / "registry"};
    testing::RecordingMessageBoxService boxes_;
    FakePictures pictures_;
    DialogLog log_;
    FakeHook hook_;
    // Declared last, as it uses the members above: they are built before it and destroyed after
    // it. The factory runs at each start, so each start gets a new FakeDialog writing to the same
    // log.
    ZrQuarnet tool_{ToolServices{pictures_, boxes_, host_.settings,
                                 [this] { return std::make_shared<FakeDialog>(log_, host_.settings); }}};
};

TEST_F(ZrQuarnetTest, FixedDescriptions) {
    EXPECT_EQ(tool_.AsCommand().Name(), "ZDR_Quarnet");
    EXPECT_EQ(tool_.AsZandrelTool().Name(), "Quarnet (coverages, grids)");
    EXPECT_EQ(tool_.AsCommand().Caption(), "Quarnet (coverages, grids)");
    EXPECT_EQ(tool_.AsCommand().Category(), "ZDR Data Management Tools");
    EXPECT_EQ(tool_.AsZandrelTool().TreeviewLocation(), "Data Management Tools\\Projections");
    EXPECT_EQ(tool_.AsCommand().HelpContextID(), 7200000);
    EXPECT_EQ(tool_.AsZandrelTool().HelpFile(), "Quarnet.hlp");
    EXPECT_FALSE(tool_.AsCommand().Checked());
    EXPECT_EQ(tool_.AsZandrelFind().VelCommands(), "project");
    EXPECT_FALSE(tool_.AsZandrelFind().Keywords().empty());
    // The picture has been looked up once by now, before either Bitmap is asked for.
    EXPECT_EQ(pictures_.asked, (std::vector<int>{15122}));
    EXPECT_EQ(tool_.AsCommand().Bitmap(), 4242) << "a handle";
    EXPECT_EQ(tool_.AsZandrelTool().Bitmap(), pictures_.picture) << "the picture itself";
}

TEST_F(ZrQuarnetTest, EnabledForCoveragesAndGridsOnly) {
    EXPECT_FALSE(tool_.AsCommand().Enabled()) << "no hook";
    tool_.AsCommand().OnCreate(&hook_);
    EXPECT_FALSE(tool_.AsCommand().Enabled()) << "nothing selected at the catalog root";
    hook_.catalog.selected = {Coverage(), Grid()};
    EXPECT_TRUE(tool_.AsCommand().Enabled());
    // One unsuitable name disables the tool for the whole selection, even beside a coverage.
    hook_.catalog.selected = {Coverage(), Table()};
    EXPECT_FALSE(tool_.AsCommand().Enabled());
    hook_.catalog.unreachable = true;
    EXPECT_FALSE(tool_.AsCommand().Enabled());
    // The exception from the catalog ends as a plain false, without a message box.
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ZrQuarnetTest, OnClickOpensTheDialogWithWhatEnabledSaw) {
    tool_.AsCommand().OnCreate(&hook_);
    tool_.AsCommand().Enabled();
    tool_.AsCommand().OnClick();
    EXPECT_EQ(log_.loads, 0) << "nothing collected, nothing opened";
    hook_.catalog.selected = {Coverage(), Grid()};
    // Enabled must run again after the selection changes, since OnClick uses what the last call
    // collected and does not read the catalog for itself.
    ASSERT_TRUE(tool_.AsCommand().Enabled());
    auto engine = std::make_shared<NullEngine>();
    tool_.AsZandrelODE().SetVelObject(engine);
    tool_.AsToolboxTool().SetModality(1);
    tool_.AsCommand().OnClick();
    EXPECT_EQ(log_.loads, 1);
    EXPECT_EQ(log_.engine, engine);
    EXPECT_EQ(log_.prepopulated, 2u);
    EXPECT_EQ(log_.shownWith, 1);
    EXPECT_EQ(tool_.AsZandrelTool().Modality(), 1);
}

TEST_F(ZrQuarnetTest, OneDialogPerHostProcess) {
    tool_.AsToolboxTool().ExecuteTool(std::nullopt);
    EXPECT_EQ(log_.loads, 1);
    EXPECT_FALSE(log_.prepopulated.has_value()) << "no input: an empty dialog";
    tool_.AsZandrelTool().Execute(zandrel::ToolInput(NameList{}));
    EXPECT_EQ(log_.loads, 1) << "the first dialog stays as it is";
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().title, "Zandrel Warning");
    EXPECT_EQ(boxes_.Last().icon, MessageIcon::Warning);
    host_.settings.SetToolRunning(false);
    tool_.AsZandrelTool().Execute(zandrel::ToolInput(NameList{}));
    EXPECT_EQ(log_.loads, 2);
    EXPECT_EQ(log_.prepopulated, 0u) << "an empty list reaches the dialog, which warns";
}

}  // namespace
}  // namespace quarnet
