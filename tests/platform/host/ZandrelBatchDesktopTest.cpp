// A batch end to end, as a user runs one: three grids selected in the host's
// catalog open the tool in batch mode; a projection file and an output are
// typed into each row of its grid, and OK projects them. On a desktop with a
// window manager, with the real tool library and the real engine.
#include <gtest/gtest.h>
#include <gdal_priv.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <cstdlib>
#include <filesystem>

#include "platform/components/ComponentIds.h"
#include "platform/components/ComponentLibraryFile.h"
#include "platform/components/ComponentRegistry.h"
#include "platform/host/HostInstance.h"
#include "platform/host/ToolLoader.h"
#include "platform/host/qt/ZandrelWindow.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtWaits.h"
#include "tests/support/TempDir.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
// The batch grid control, as a table view of the tool library's.
using CtlBatch = QTableView;
using quarnet::testing::TempDir;

const std::string kToolLibrary = std::string(QUARNET_BIN_DIR) + "/../lib/libquarnet.so";

constexpr const char* kAlbersToGeographic =
    "INPUT\nPROJECTION ALBERS\nUNITS METERS\nDATUM NAD83\nSPHEROID GRS80\nPARAMETERS\n"
    "29 30 00\n45 30 00\n-96 00 00\n23 00 00\n0.0\n0.0\n"
    "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nSPHEROID GRS80\nPARAMETERS\nEND\n";

// The store of the whole program: the tool library reads it from the
// environment once, when its first object is made.
const fs::path& StoreFolder() {
    static const TempDir* folder = new TempDir();
    return folder->Path();
}

QWidget* OpenToolDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "frmQuarnet" && widget->isVisible()) return widget;
    }
    return nullptr;
}

class ZandrelBatchDesktopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("ZANDREL_REGISTRY_DIR", StoreFolder().c_str(), 1);
        registry::SqliteRegistryStore store;
        components::ComponentRegistry registry(store);
        components::ComponentLibraryFile library(kToolLibrary);
        ASSERT_EQ(library.RegisterServer(registry.Registrar()), 0);
        registry.AddClassToCategory(library.ClassIds().at(0), components::kToolboxToolsCategory, "tools");
    }

    void SetUp() override {
        if (const char* reason = std::getenv("QUARNET_NO_DESKTOP")) GTEST_SKIP() << reason;
        GDALAllRegister();
        fs::create_directories(work_);
        quarnet::testing::MakeFile(prj_, kAlbersToGeographic);
        std::vector<std::string> problems;
        loader_.LoadRegisteredTools(problems);
        ASSERT_TRUE(problems.empty()) << problems.front();
    }

    void TearDown() override {
        if (QWidget* dialog = OpenToolDialog()) dialog->close();
    }

    // A real grid of the samples, under a name of its own.
    fs::path SampleGrid(const std::string& name) {
        const fs::path grid = work_ / name;
        fs::copy(quarnet::testing::SampleData() / "grid_elev_cm" / "elev_cm_clip2", grid, fs::copy_options::recursive);
        return grid;
    }

    // The host opened on the workspace, the datasets selected in its catalog
    // and the tool run on them from the toolbox.
    CtlBatch* OpenTheToolOn(const std::vector<fs::path>& datasets) {
        host_ = std::make_unique<ZandrelWindow>(
            ZandrelContext{store_, instance_, HostPreferences{}, loader_.Tools(), QString::fromStdString(work_.string())});
        if (!quarnet::testing::ActivateAndWait(*host_)) return nullptr;
        for (const auto& dataset : datasets) EXPECT_TRUE(host_->SelectPath(QString::fromStdString(dataset.string())));
        host_->RunTool(loader_.Tools().front());
        dialog_ = OpenToolDialog();
        if (dialog_ == nullptr || !DialogIsTheActiveWindow()) return nullptr;
        return dialog_->findChild<CtlBatch*>("ctlBatch1");
    }

    // The dialog itself the active window, not only above the one that is.
    bool DialogIsTheActiveWindow() {
        for (int tries = 0; tries < 20; ++tries) {
            if (QApplication::activeWindow() == dialog_) return true;
            dialog_->raise();
            dialog_->activateWindow();
            if (QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog_; }, 1000)) return true;
        }
        return false;
    }

    // Clicks the cell and types the text as a user does, ending with Enter.
    // The window manager may still be giving the host window its activation.
    void TypeIntoCell(CtlBatch& grid, int column, int row, const std::string& text) {
        ASSERT_TRUE(DialogIsTheActiveWindow());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid.visualRect(grid.model()->index(row - 1, column - 1)).center());
        for (const QChar c : QString::fromStdString(text)) QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    void FillRows(CtlBatch& grid, int rows) {
        for (int row = 1; row <= rows; ++row) {
            TypeIntoCell(grid, 3, row, (work_ / ("geo" + std::to_string(row))).string());
            TypeIntoCell(grid, 4, row, prj_.string());
        }
    }
    void PressOK() { QTest::mouseClick(dialog_->findChild<QPushButton*>("cmdOK"), Qt::LeftButton); }
    bool IsProjected(const std::string& name) {
        GDALDatasetUniquePtr grid(GDALDataset::Open((work_ / name).c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
        double transform[6] = {};
        return grid && grid->GetRasterXSize() > 0 && grid->GetGeoTransform(transform) == CE_None &&
               transform[1] > 0 && transform[1] < 0.01;  // degrees, no longer metres
    }

    TempDir dir_;
    fs::path work_ = dir_ / "work";
    fs::path prj_ = dir_ / "togeo.prj";
    registry::SqliteRegistryStore store_;
    HostInstance instance_{store_, std::to_string(getpid()), HostPreferences{}};
    ToolLoader loader_{store_};
    std::unique_ptr<ZandrelWindow> host_;
    QWidget* dialog_ = nullptr;
    quarnet::testing::ModalAnswerer answerer_;
};

TEST_F(ZandrelBatchDesktopTest, ThreeGridsOpenABatchThatOkRunsWholeAndCloses) {
    CtlBatch* grid = OpenTheToolOn({SampleGrid("elev1"), SampleGrid("elev2"), SampleGrid("elev3")});
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible()) << "batch mode";
    ASSERT_EQ(grid->model()->rowCount(), 4) << "three rows and the new row";
    EXPECT_EQ(grid->model()->index(2, 1).data().toString().toStdString(), (work_ / "elev3").string());
    FillRows(*grid, 3);
    EXPECT_TRUE(answerer_.texts.empty()) << answerer_.texts.front();
    PressOK();
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenToolDialog() == nullptr; }, 40000))
        << "success closes the dialog: " << (answerer_.texts.empty() ? "no message" : answerer_.texts.front()) << " "
        << grid->model()->index(0, 2).data().toString().toStdString() << " "
        << grid->model()->index(0, 3).data().toString().toStdString();
    for (const char* output : {"geo1", "geo2", "geo3"}) EXPECT_TRUE(IsProjected(output)) << output;
    EXPECT_TRUE(answerer_.texts.empty()) << answerer_.texts.front();
}

TEST_F(ZandrelBatchDesktopTest, AMiddleRowFailingInTheEngineIsMarkedAndTheDialogStaysOpen) {
    // A grid whose files the checks find but whose cells the engine cannot read.
    const fs::path broken = quarnet::testing::MakeGrid(work_, "broken");
    CtlBatch* grid = OpenTheToolOn({SampleGrid("elev1"), broken, SampleGrid("elev3")});
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 4);
    FillRows(*grid, 3);
    ASSERT_TRUE(answerer_.texts.empty()) << answerer_.texts.front();

    QString shownOutput;
    answerer_.Then(quarnet::testing::Press(QMessageBox::Yes));  // see the engine's messages?
    answerer_.Then([&shownOutput](QWidget& output) {
        auto* text = output.findChild<QTextEdit*>("rtbErrors");
        if (text == nullptr) return false;
        shownOutput = text->toPlainText();
        QTest::mouseClick(output.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        return true;
    });
    PressOK();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer_.StepsDone() && !QApplication::activeModalWidget(); }, 40000));
    EXPECT_TRUE(shownOutput.contains("Row: 1 succeeded:")) << shownOutput.toStdString();
    EXPECT_TRUE(shownOutput.contains("Row: 2 failed:")) << shownOutput.toStdString();
    EXPECT_TRUE(shownOutput.contains("Row: 3 succeeded:")) << shownOutput.toStdString();
    EXPECT_TRUE(IsProjected("geo1"));
    EXPECT_FALSE(fs::exists(work_ / "geo2"));
    EXPECT_TRUE(IsProjected("geo3")) << "the row after the failed one ran too";
    EXPECT_EQ(OpenToolDialog(), dialog_) << "the dialog stays open";
    const auto background = [&](int row) { return grid->model()->index(row - 1, 0).data(Qt::BackgroundRole); };
    EXPECT_TRUE(background(2).isValid()) << "row 2 is marked";
    EXPECT_FALSE(background(1).isValid());
    EXPECT_FALSE(background(3).isValid());
}

}  // namespace
}  // namespace zandrel
