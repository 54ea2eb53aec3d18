// The main dialog on its real window with real message boxes and the real
// mouse pointer, on a desktop with a window manager: where the focus goes
// after a message, the pointer while it waits, pasting with the middle button.
#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <functional>

#include "dialog/QuarnetDialog.h"
#include "dialog/qt/FrmQuarnet.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/engine/grid/GridWriter.h"
#include "platform/grid/qt/CtlBatch.h"
#include "projection/builder/qt/ProjectionFileBuilderWindow.h"
#include "resources/ResourceLibrary.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/QtWaits.h"
#include "ui/qt/HelpViewer.h"
#include "ui/qt/HostDatasetBrowser.h"
#include "ui/qt/QtFileDialogs.h"
#include "ui/qt/QtMessageBoxService.h"
#include "ui/qt/QtMousePointer.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;
namespace fs = std::filesystem;

// What a user does in the browse dialog: picks the row of that name below
// the folder it opened at, or types a new name, and presses OK.
bool PickInBrowser(QWidget& window, const QString& rowName, const QString& newName = {}) {
    // False tells the answerer that this was not the window the step expected.
    auto* tree = window.findChild<QTreeView*>("tree");
    if (tree == nullptr) return false;
    // The browser opens with its start folder as the current row, so the search below covers just
    // that folder's children.
    const QModelIndex folder = tree->currentIndex();
    tree->expand(folder);
    // The model may load rows in portions. Without fetching until nothing is left, the row looked
    // for might not be there yet.
    QAbstractItemModel* model = tree->model();
    while (model->canFetchMore(folder)) model->fetchMore(folder);
    for (int row = 0; row < model->rowCount(folder); ++row) {
        // An empty row name matches no row with a name, so the folder itself stays current and the
        // new name is taken below it.
        if (model->index(row, 0, folder).data().toString() == rowName) tree->setCurrentIndex(model->index(row, 0, folder));
    }
    if (!newName.isEmpty()) window.findChild<QLineEdit*>("name")->setText(newName);
    window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    return true;
}

class ProjectDialogDesktopTest : public ::testing::Test {
protected:
    ProjectDialogDesktopTest()
        : window_(bench_.host.registry),
          boxes_(&window_),
          dialog_(window_,
                  DialogServices{boxes_, pointer_, bench_.host.settings, bench_.host.registry, bench_.numbers,
                                 bench_.reporter, bench_.progress, bench_.results,
                                 [this](const std::string& file, std::int32_t id) { return help_.ShowHelpTopic(file, id); },
                                 {}, {}, nullptr,
                                 bench_.dir.Path().string(),
                                 [this] { return std::make_unique<HostDatasetBrowser>(&window_); }, &nameFilter_,
                                 &files_, &builder_}) {}
    ~ProjectDialogDesktopTest() override { window_.SetEvents(nullptr); }

    void SetUp() override {
        // The variable's value is shown as the reason for skipping. A skip in SetUp also keeps the
        // test body from running.
        if (const char* reason = std::getenv("QUARNET_NO_DESKTOP")) GTEST_SKIP() << reason;
        // The dialog must be listening before Load and Show, as these may already raise window
        // events. The engine is handed over before the dialog is shown.
        window_.SetEvents(&dialog_);
        dialog_.Load();
        dialog_.VelInit(bench_.engine);
        dialog_.Show(0);
        ASSERT_TRUE(ActivateAndWait(window_));
    }

    QWidget* W(C control) { return window_.Widget(control); }
    QWidget* Focused() { return QApplication::focusWidget(); }
    // Keys as the keyboard sends them: each to the widget that has the focus.
    void TypeWhereTheFocusIs(const QString& text) {
        for (const QChar c : text) QTest::keyClicks(Focused(), QString(c));
    }
    void TypeInto(C control, const QString& text) {
        QTest::mouseClick(W(control), Qt::LeftButton);
        QTest::keyClicks(W(control), text);
    }
    // Waits until the window is active again after a message, as the user does.
    void BackInTheWindow() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isActiveWindow() && !QApplication::activeModalWidget(); },
                                    20000));
        QTest::qWait(100);  // whatever activation still brings arrives now
    }

    DialogServicesBench bench_;
    const std::filesystem::path& dir_ = bench_.dir.Path();
    FrmQuarnet window_;
    QtMessageBoxService boxes_;
    QtMousePointer pointer_;
    QtFileDialogs files_{&window_};
    // The help beside the tool, on a desktop without a web browser.
    HelpViewer help_{bench_.host.registry, dir_ / "help", [](const std::filesystem::path&) { return false; }};
    HostNameFilter nameFilter_;
    ProjectionFileBuilderWindow builder_{
        ProjectionFileBuilderServices{boxes_, pointer_, bench_.host.settings, bench_.host.registry, bench_.numbers,
                                      bench_.reporter, {}},
        &window_};
    QuarnetDialog dialog_;
    // Every box is answered, so that no test waits for ever.
    ModalAnswerer answerer;
};

TEST_F(ProjectDialogDesktopTest, TheRefusedFieldKeepsTheFocusAfterItsMessageAndTakesTheTyping) {
    // A real grid on disk, so that the input passes its check and the only message can come from
    // the projection file.
    const std::string input = MakeGrid(dir_, "dem").string();
    TypeInto(C::txtInDataset, QString::fromStdString(input));
    QTest::keyClick(Focused(), Qt::Key_Tab);  // the input's browse button checks it
    TypeInto(C::txtPrjFile, (dir_ / "missing.prj").c_str());
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QTest::keyClick(Focused(), Qt::Key_Tab);  // the option buttons check the projection file
    // The message may come after the key press has returned, so the test waits until the answerer
    // has noted its text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.empty(); }));
    BackInTheWindow();

    EXPECT_EQ(Focused(), W(C::txtPrjFile)) << "the refused field, not the input field";
    QTest::keyClicks(Focused(), "/p/a.prj");
    // The field holds just what was typed, so nothing of the refused path is left in front of it
    // or behind it.
    EXPECT_EQ(window_.Text(C::txtPrjFile), "/p/a.prj");
    EXPECT_EQ(window_.Text(C::txtInDataset), input) << "the input path is left as it was";
    EXPECT_EQ(answerer.texts.size(), 1u);
    // The answerer notes the pointer's shape for each box; one entry matches the one message.
    EXPECT_EQ(answerer.pointers, std::vector<Qt::CursorShape>{Qt::ArrowCursor}) << "the arrow while the message waits";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "and the arrow after the check";
}

TEST_F(ProjectDialogDesktopTest, ComingBackFromAnotherWindowFocusesTheInput) {
    TypeInto(C::txtCellSize, "30");
    QWidget other;
    ASSERT_TRUE(ActivateAndWait(other));
    ASSERT_TRUE(ActivateAndWait(window_));
    // The window by itself restores the last field, here txtCellSize. It is the dialog, on being
    // activated, that moves the focus to the input.
    EXPECT_EQ(Focused(), W(C::txtInDataset));
    EXPECT_TRUE(answerer.texts.empty());
}

TEST_F(ProjectDialogDesktopTest, AMiddleClickPasteIsCheckedAsAPaste) {
    // The middle button pastes the X11 selection, not the ordinary clipboard, so the text has to
    // go into that mode.
    QApplication::clipboard()->setText((dir_ / "missing.prj").c_str(), QClipboard::Selection);
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
    QTest::mouseClick(W(C::txtPrjFile), Qt::MiddleButton);
    ASSERT_EQ(window_.Text(C::txtPrjFile), (dir_ / "missing.prj").string()) << "X11 pastes the selection";
    // The first Tab goes to the field's browse button, the second to the option buttons, where the
    // path is checked.
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.empty(); })) << "the pasted path is checked";
    BackInTheWindow();
    // A refused projection file is also removed from the field.
    EXPECT_EQ(window_.Text(C::txtPrjFile), "");
}

// Batch mode on three grids: a value typed into row 2's cell and refused,
// the box answered with Enter, and the user's next keys. They go to the
// refused cell (the grid keeps the focus there), never into a field or
// another row.
class RefusedCellDesktopTest : public ProjectDialogDesktopTest {
protected:
    void RefuseThenType(int column, const std::string& value) {
        ostrel::NameList selected;
        for (const char* name : {"dem1", "dem2", "dem3"}) selected.push_back(GridNameOf(MakeGrid(dir_ / "work", name)));
        dialog_.PrePopulate(selected);
        ASSERT_TRUE(dialog_.BatchMode());
        BatchGridModel& grid = dialog_.Grid();
        std::vector<std::string> inputs;
        for (int row = 1; row < grid.RowCount(); ++row) inputs.push_back(grid.GetCellValue(2, row));

        auto* table = static_cast<CtlBatch*>(W(C::ctlBatch1));
        const QModelIndex cell = table->model()->index(1, column - 1);
        table->scrollTo(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
        TypeWhereTheFocusIs(QString::fromStdString(value));  // the first key opens the cell's editor
        QTest::keyClick(Focused(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.empty(); }));
        BackInTheWindow();
        TypeWhereTheFocusIs("abc");

        ASSERT_NE(Focused(), nullptr);
        EXPECT_TRUE(Focused() == table || table->isAncestorOf(Focused())) << Focused()->objectName().toStdString();
        EXPECT_TRUE(table->IsEditing()) << "the keys edit the refused cell";
        EXPECT_EQ(grid.CurrentRow(), 2) << "on the refused cell";
        EXPECT_EQ(grid.CurrentCol(), column);
        for (int row = 1; row < grid.RowCount(); ++row) EXPECT_EQ(grid.GetCellValue(2, row), inputs[row - 1]) << row;
        EXPECT_EQ(window_.Text(C::txtInDataset), inputs[1]) << "the fields show the refused cell's row, untouched";
        EXPECT_EQ(answerer.texts.size(), 1u) << "one message";
    }
};

TEST_F(RefusedCellDesktopTest, AProjectionFileThatDoesNotExist) { RefuseThenType(4, (dir_ / "missing.prj").string()); }

TEST_F(RefusedCellDesktopTest, AnOutputThatExistsAlready) { RefuseThenType(3, MakeGrid(dir_ / "work", "taken").string()); }

// The three browse buttons on the real window, each answered as a user does.
TEST_F(ProjectDialogDesktopTest, TheBrowseButtonsFillTheirFields) {
    const fs::path work = dir_ / "work";
    const std::string grid = MakeGrid(work, "elev").string();
    std::string folder = work.string();
    // Both browsers start at the saved paths, and PickInBrowser looks only below the start folder,
    // so the folder with the grid is saved for both.
    bench_.host.settings.SaveInputPath(folder);
    bench_.host.settings.SaveOutputPath(folder);
    dialog_.ShowInputPathTips();
    dialog_.ShowOutputPathTip();

    // The answer is queued before the click, because a modal browser can hold the click until it
    // is closed.
    answerer.Then([](QWidget& browser) { return PickInBrowser(browser, "elev"); });
    QTest::mouseClick(W(C::cmdGetInDataset), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.Text(C::txtInDataset) == grid; })) << window_.Text(C::txtInDataset);
    EXPECT_TRUE(W(C::txtCellSize)->isEnabled()) << "a grid's options";

    // No row is picked, only a name typed, so the result is the start folder plus the name:
    // work/elevout. The output need not exist yet.
    answerer.Then([](QWidget& browser) { return PickInBrowser(browser, "", "elevout"); });
    QTest::mouseClick(W(C::cmdGetOutDataset), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_.Text(C::txtOutDataset).empty(); }));
    EXPECT_EQ(window_.Text(C::txtOutDataset), (work / "elevout").string());

    const std::string prj = std::string(QUARNET_FIXTURES_DIR) + "/projection/albers.prj";
    // Two modal windows follow each other here: No to the question leads to the file dialog, and
    // the second step chooses the file there. Yes would open the builder instead.
    answerer.Then(Press(QMessageBox::No));
    answerer.Then(ChooseFile(prj));
    QTest::mouseClick(W(C::cmdGetPrjFile), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.Text(C::txtPrjFile) == prj; })) << window_.Text(C::txtPrjFile);
    // A step left over would mean that a window expected here never opened.
    EXPECT_TRUE(answerer.StepsDone());
    EXPECT_EQ(answerer.texts, std::vector<std::string>{ResText(20005)}) << "the question only, no refusal";
    EXPECT_TRUE(W(C::cmdGetPrjFile)->isEnabled());
}

// F1 where no browser can be started says so, naming the page, and the
// focus comes back to the field it left.
TEST_F(ProjectDialogDesktopTest, HelpWithoutABrowserNamesThePage) {
    const fs::path page = MakeFile(dir_ / "help" / "Quarnet" / "7200001.html", "projection file");
    QTest::mouseClick(W(C::txtPrjFile), Qt::LeftButton);
    QTest::keyClick(Focused(), Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.empty(); }));
    BackInTheWindow();
    EXPECT_EQ(answerer.texts, std::vector<std::string>{ResText(23730) + "\n" + page.string()});
    EXPECT_EQ(Focused(), W(C::txtPrjFile));
}

// A save browser opens with the focus in its name box: a new name typed at
// once, beside a dataset whose name starts with it, is taken as typed.
TEST_F(ProjectDialogDesktopTest, TheOutputBrowserTakesATypedName) {
    const fs::path work = dir_ / "work";
    MakeGrid(work, "newout_old");
    std::string folder = work.string();
    bench_.host.settings.SaveOutputPath(folder);

    std::string focusedInBrowser;
    answerer.Then([&](QWidget& browser) {
        if (browser.objectName() != "datasetBrowseSave") return false;
        focusedInBrowser = QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "";
        for (const QChar c : QString("newout")) QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (browser.isVisible()) static_cast<QDialog&>(browser).reject();  // the keys went elsewhere
        return true;
    });
    QTest::mouseClick(W(C::cmdGetOutDataset), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.StepsDone(); }));
    BackInTheWindow();
    EXPECT_EQ(focusedInBrowser, "name");
    EXPECT_EQ(window_.Text(C::txtOutDataset), (work / "newout").string());
    EXPECT_EQ(answerer.texts, std::vector<std::string>{}) << "no refusal";
}

// The dialog with the real engine.
class ProjectDialogEndToEndTest : public ProjectDialogDesktopTest {
protected:
    // The constructor runs before SetUp, so the bench's engine is already replaced when SetUp
    // hands it to VelInit. GDAL's drivers must be registered before the test can open the
    // projected grid.
    ProjectDialogEndToEndTest() {
        GDALAllRegister();
        bench_.engine = vel::CreateVelAutomationServer();
    }

    // A small geographic grid near Denver, of 0.001 degree cells.
    std::filesystem::path GeographicGrid(const std::string& name) {
        // 40 cells of 0.001 degrees make 0.04 degrees a side: the grid runs from -105.0 to -104.96
        // and from 40.0 down to 39.96.
        vel::grid::GridSpec spec;
        spec.columns = spec.rows = 40;
        spec.cellSize = 0.001;
        spec.left = -105.0;
        spec.top = 40.0;
        const auto folder = dir_ / "work" / name;
        // Only the parent folder is made here; the grid's own folder is left to the writer.
        std::filesystem::create_directories(folder.parent_path());
        vel::grid::GridWriter writer(folder, spec);
        std::vector<float> row(40, 1600.0f);
        // The buffer holds one row of 40 equal values, so it is written 40 times, one row a call.
        for (int r = 0; r < 40; ++r) writer.WriteRows(1, row.data());
        writer.Finish();
        return folder;
    }
};

// A projection file written from scratch in the builder, saved, taken into
// the field, and a grid projected with it.
TEST_F(ProjectDialogEndToEndTest, AProjectionFileBuiltFromScratchProjectsAGrid) {
    const std::string grid = GeographicGrid("dem").string();
    const std::string prj = (dir_ / "work" / "toutm.prj").string();
    const std::string output = (dir_ / "work" / "demutm").string();
    TypeInto(C::txtInDataset, QString::fromStdString(grid));
    QTest::keyClick(W(C::txtInDataset), Qt::Key_Tab);  // the browse button checks the input
    ASSERT_TRUE(W(C::txtCellSize)->isEnabled()) << "taken as a grid";

    // The steps are queued in the order in which the windows will open: the question, the builder,
    // its save dialog, and the builder again.
    answerer.Then(Press(QMessageBox::Yes));
    answerer.Then([](QWidget& builder) {
        auto* content = builder.findChild<QPlainTextEdit*>("rtbFile");
        if (content == nullptr) return false;
        QTest::mouseClick(content->viewport(), Qt::LeftButton);
        // Each entry becomes a line of its own through Return. The first block describes the
        // input, geographic on NAD27, the second the output, UTM zone 13 on NAD83.
        for (const char* line : {"INPUT", "PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM NAD27", "PARAMETERS", "OUTPUT",
                                 "PROJECTION UTM", "UNITS METERS", "ZONE 13", "DATUM NAD83", "PARAMETERS", "END"}) {
            QTest::keyClicks(content, line);
            QTest::keyClick(content, Qt::Key_Return);
        }
        // Save opens a dialog of its own: the next step answers it.
        auto* save = builder.findChild<QPushButton*>("cmdSave");
        // Clicking directly would open the save dialog inside this step, which could then not
        // return to let the next one answer. The timer clicks once control is back in the event
        // loop, and is dropped if the button is destroyed first.
        QTimer::singleShot(0, save, [save] { save->click(); });
        return true;
    });
    answerer.Then(ChooseFile(prj));
    answerer.Then([](QWidget& builder) {
        auto* ok = builder.findChild<QPushButton*>("cmdOK");
        // The object name is checked too, so that a message box appearing in place of the builder
        // is not taken for it.
        if (ok == nullptr || builder.objectName() != "frmPrjBuilder") return false;
        ok->click();
        return true;
    });
    QTest::mouseClick(W(C::cmdGetPrjFile), Qt::LeftButton);
    // The path reaches the field only after all four steps, hence the longer limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.Text(C::txtPrjFile) == prj; }, 20000)) << window_.Text(C::txtPrjFile);
    EXPECT_TRUE(answerer.StepsDone());
    EXPECT_TRUE(std::filesystem::exists(prj));

    BackInTheWindow();  // the window manager gives the window back after the builder
    TypeInto(C::txtOutDataset, QString::fromStdString(output));
    // Leaving the field first gives the dialog its chance to check the output before OK is
    // pressed.
    QTest::keyClick(W(C::txtOutDataset), Qt::Key_Tab);
    QTest::mouseClick(W(C::cmdOK), Qt::LeftButton);
    // A run that fails would leave the dialog loaded, so this wait would time out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog_.IsLoaded(); }, 20000)) << "the run succeeded and closed the dialog";
    GDALDatasetUniquePtr projected(GDALDataset::Open(output.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
    ASSERT_TRUE(projected) << "no grid at " << output;
    const OGRSpatialReference* system = projected->GetSpatialRef();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetUTMZone(), 13);
    double transform[6];
    ASSERT_EQ(projected->GetGeoTransform(transform), CE_None);
    // Element 0 is the x of the grid's left edge. Zone 13 has its central meridian at 13 * 6 - 183
    // = -105 degrees, where UTM sets x to 500000. The 1000 metres allow for the datum change and
    // the new cells; an old cell is about 85 metres wide here.
    EXPECT_NEAR(transform[0], 500000, 1000) << "-105 degrees is the central meridian of zone 13";
    // The one text is the question answered with Yes at the start.
    EXPECT_EQ(answerer.texts, std::vector<std::string>{ResText(20005)}) << "no warning on the way";
}

}  // namespace
}  // namespace quarnet
