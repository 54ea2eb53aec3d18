// OK in the main dialog on a desktop with a window manager, the real engine
// projecting a generated grid under the real progress window, whose Cancel
// is clicked midway: the dialog stays open and says the run was cancelled,
// nothing is left of the output and its lock is free, so OK then projects it.
// While the run goes on, a click on the dialog's OK starts nothing.
#include <gtest/gtest.h>

#include <gdal_priv.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialog/QuarnetDialog.h"
#include "dialog/qt/FrmQuarnet.h"
#include "execution/qt/FrmProcessing.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/engine/grid/GridWriter.h"
#include "platform/objects/LockManager.h"
#include "resources/ResourceLibrary.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/LongRunGrid.h"
#include "tests/support/QtWaits.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;
namespace fs = std::filesystem;

class CancelRunDesktopTest : public ::testing::Test {
protected:
    CancelRunDesktopTest() : window_(bench_.host.registry), dialog_(window_, Services()) {
        GDALAllRegister();
        bench_.engine = vel::CreateVelAutomationServer();
    }
    ~CancelRunDesktopTest() override { window_.SetEvents(nullptr); }

    void SetUp() override {
        if (const char* reason = std::getenv("QUARNET_NO_DESKTOP")) GTEST_SKIP() << reason;
        window_.SetEvents(&dialog_);
        dialog_.Load();
        dialog_.VelInit(bench_.engine);
        dialog_.Show(0);
        ASSERT_TRUE(ActivateAndWait(window_));
    }

    // The bench's services, with the real progress window.
    DialogServices Services() {
        const DialogServices s = bench_.Services();
        return DialogServices{s.boxes,         s.pointer,      s.settings,  s.registry,     s.numbers,
                              s.reporter,      progress_,      s.results,   s.showHelp,     s.createEngine,
                              s.catalog,       s.createRemote, s.bundledEngineFolder,       s.createBrowser,
                              s.nameFilter,    s.files,        s.builder,   s.fileExists};
    }
    void TypeInto(C control, const std::string& text) {
        QTest::mouseClick(window_.Widget(control), Qt::LeftButton);
        QTest::keyClicks(window_.Widget(control), QString::fromStdString(text));
        QTest::keyClick(window_.Widget(control), Qt::Key_Tab);  // leaving the field checks it
    }
    // A click as the X server delivers it; false when xdotool failed.
    static bool Click(QWidget& widget) {
        const QPoint centre = widget.mapToGlobal(widget.rect().center());
        return std::system(("xdotool mousemove --sync " + std::to_string(centre.x()) + " " +
                            std::to_string(centre.y()) + " click 1")
                               .c_str()) == 0;
    }
    // Once the bar has reached the percentage, the dialog's OK and then
    // Cancel are clicked as a user clicks them; the clicks arrive in their
    // order, so the wait for Cancel's waits for OK's too.
    void ClickOkThenCancelAt(int percent) {
        auto* bar = processing_.findChild<QProgressBar*>("pgbProgress");
        QObject::connect(bar, &QProgressBar::valueChanged, &processing_, [this, percent, done = false](int value) mutable {
            if (done || value < percent) return;
            done = true;
            clicked_ = Click(*window_.Widget(C::cmdOK)) && Click(*processing_.findChild<QPushButton*>("cmdCancel")) &&
                       QTest::qWaitFor([&] { return progress_.CancelRequested(); }, 20000);
        });
    }

    DialogServicesBench bench_;
    FrmProcessing processing_{bench_.host.registry};
    ProgressWindow progress_{processing_, bench_.host.settings};
    FrmQuarnet window_;
    QuarnetDialog dialog_;
    bool clicked_ = false;
};

TEST_F(CancelRunDesktopTest, CancelKeepsTheDialogOpenSayingSoAndLeavesNothingSoThatOKThenProjects) {
    const fs::path work = bench_.dir.Path() / "work";
    fs::create_directories(work);
    const fs::path input = quarnet::testing::WriteLongRunGrid(work / "big", 5000);
    const fs::path prj = work / "togeo.prj";
    std::ofstream(prj) << "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
                          "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
    const fs::path output = work / "geo";
    TypeInto(C::txtInDataset, input.string());
    TypeInto(C::txtPrjFile, prj.string());
    TypeInto(C::txtOutDataset, output.string());
    ASSERT_TRUE(bench_.boxes.Shown().empty()) << bench_.boxes.Last().text;
    const std::vector<std::string> before = quarnet::testing::EntriesButLocks(work);

    ClickOkThenCancelAt(2);
    // A second run started by the click on OK would find the output locked: its box is answered so.
    bench_.boxes.ScriptAnswers({MessageAnswer::Cancel});
    QTest::mouseClick(window_.Widget(C::cmdOK), Qt::LeftButton);
    ASSERT_TRUE(clicked_) << "Cancel was never clicked: the run ended first";
    EXPECT_TRUE(dialog_.IsLoaded()) << "the dialog stays open";
    EXPECT_TRUE(window_.isVisible());
    EXPECT_FALSE(processing_.isVisible());
    ASSERT_EQ(bench_.boxes.Shown().size(), 1u) << "a box of a second run: " << bench_.boxes.Shown().front().text;
    EXPECT_EQ(bench_.boxes.Last().text.rfind(ResText(23721), 0), 0u) << bench_.boxes.Last().text;
    EXPECT_EQ(quarnet::testing::EntriesButLocks(work), before) << "nothing of the output is left";
    ostrel::LockManager other;
    EXPECT_TRUE(other.SetLock(output.string(), ostrel::LockManager::kWrite)) << "the run's lock is released";
    other.ClearLock(output.string(), ostrel::LockManager::kWrite);

    QObject::disconnect(processing_.findChild<QProgressBar*>("pgbProgress"), nullptr, &processing_, nullptr);
    bench_.boxes.Clear();
    ASSERT_TRUE(ActivateAndWait(window_));
    QTest::mouseClick(window_.Widget(C::cmdOK), Qt::LeftButton);
    EXPECT_FALSE(dialog_.IsLoaded()) << "the run succeeded and closed the dialog";
    EXPECT_TRUE(bench_.boxes.Shown().empty()) << bench_.boxes.Last().text;
    GDALDatasetUniquePtr projected(GDALDataset::Open(output.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    EXPECT_TRUE(projected) << "no grid at " << output;
}

}  // namespace
}  // namespace quarnet
