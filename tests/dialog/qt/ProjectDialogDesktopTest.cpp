// The main dialog on its real window with real message boxes and the real
// mouse pointer, on a desktop with a window manager: where the focus goes
// after a message, the pointer while it waits, pasting with the middle button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <functional>

#include "common/ResourceLibrary.h"
#include "dialog/QuarnetDialog.h"
#include "dialog/qt/FrmQuarnet.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/QtWaits.h"
#include "ui/qt/HostDatasetBrowser.h"
#include "ui/qt/QtFileDialogs.h"
#include "ui/qt/QtMessageBoxService.h"
#include "ui/qt/QtMousePointer.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;
namespace fs = std::filesystem;

// Answers each modal window as a user does, once it is the active window: a
// step the test queued handles the next one (a browse dialog, a file dialog,
// a question); a message box with no step waiting is read and answered with
// Enter. Every message box's text and the pointer over it are noted.
class ModalAnswerer {
public:
    using Step = std::function<void(QWidget&)>;

    ModalAnswerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerActiveWindow(); });
        timer_.start();
    }
    void Then(Step step) { steps_.push_back(std::move(step)); }
    bool StepsDone() const { return steps_.empty(); }

    std::vector<std::string> texts;
    std::vector<Qt::CursorShape> pointers;

private:
    void AnswerActiveWindow() {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || !window->isActiveWindow() || window == last_) return;
        last_ = window;
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box != nullptr) {
            texts.push_back(box->text().toStdString());
            pointers.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
        }
        if (!steps_.empty()) {
            const Step step = std::move(steps_.front());
            steps_.pop_front();
            step(*window);
        } else if (box != nullptr) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // The same window is handled once; a new one may take its address.
        QTimer::singleShot(0, [this] { last_ = nullptr; });
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QWidget* last_ = nullptr;
};

// What a user does in the browse dialog: picks the row of that name below
// the folder it opened at, or types a new name, and presses OK.
void PickInBrowser(QWidget& window, const QString& rowName, const QString& newName = {}) {
    auto* tree = window.findChild<QTreeView*>("tree");
    const QModelIndex folder = tree->currentIndex();
    tree->expand(folder);
    QAbstractItemModel* model = tree->model();
    while (model->canFetchMore(folder)) model->fetchMore(folder);
    for (int row = 0; row < model->rowCount(folder); ++row) {
        if (model->index(row, 0, folder).data().toString() == rowName) tree->setCurrentIndex(model->index(row, 0, folder));
    }
    if (!newName.isEmpty()) window.findChild<QLineEdit*>("name")->setText(newName);
    window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

class ProjectDialogDesktopTest : public ::testing::Test {
protected:
    ProjectDialogDesktopTest()
        : window_(bench_.host.registry),
          boxes_(&window_),
          dialog_(window_,
                  DialogServices{boxes_, pointer_, bench_.host.settings, bench_.host.registry, bench_.numbers,
                                 bench_.reporter, bench_.progress, bench_.results, {}, {}, {}, nullptr,
                                 bench_.dir.Path().string(),
                                 [this] { return std::make_unique<HostDatasetBrowser>(&window_); }, &nameFilter_,
                                 &files_, nullptr}) {}
    ~ProjectDialogDesktopTest() override { window_.SetEvents(nullptr); }

    void SetUp() override {
        if (const char* reason = std::getenv("QUARNET_NO_DESKTOP")) GTEST_SKIP() << reason;
        window_.SetEvents(&dialog_);
        dialog_.Load();
        dialog_.VelInit(bench_.engine);
        dialog_.Show(0);
        ASSERT_TRUE(ActivateAndWait(window_));
    }

    QWidget* W(C control) { return window_.Widget(control); }
    QWidget* Focused() { return QApplication::focusWidget(); }
    void TypeInto(C control, const QString& text) {
        QTest::mouseClick(W(control), Qt::LeftButton);
        QTest::keyClicks(W(control), text);
    }
    // Waits until the window is active again after a message, as the user does.
    void BackInTheWindow() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isActiveWindow() && !QApplication::activeModalWidget(); }));
        QTest::qWait(100);  // whatever activation still brings arrives now
    }

    DialogServicesBench bench_;
    const std::filesystem::path& dir_ = bench_.dir.Path();
    FrmQuarnet window_;
    QtMessageBoxService boxes_;
    QtMousePointer pointer_;
    QtFileDialogs files_{&window_};
    HostNameFilter nameFilter_;
    QuarnetDialog dialog_;
    // Every box is answered, so that no test waits for ever.
    ModalAnswerer answerer;
};

TEST_F(ProjectDialogDesktopTest, TheRefusedFieldKeepsTheFocusAfterItsMessageAndTakesTheTyping) {
    const std::string input = MakeGrid(dir_, "dem").string();
    TypeInto(C::txtInDataset, QString::fromStdString(input));
    QTest::keyClick(Focused(), Qt::Key_Tab);  // the input's browse button checks it
    TypeInto(C::txtPrjFile, (dir_ / "missing.prj").c_str());
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QTest::keyClick(Focused(), Qt::Key_Tab);  // the option buttons check the projection file
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.empty(); }));
    BackInTheWindow();

    EXPECT_EQ(Focused(), W(C::txtPrjFile)) << "the refused field, not the input field";
    QTest::keyClicks(Focused(), "/p/a.prj");
    EXPECT_EQ(window_.Text(C::txtPrjFile), "/p/a.prj");
    EXPECT_EQ(window_.Text(C::txtInDataset), input) << "the input path is left as it was";
    EXPECT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.pointers, std::vector<Qt::CursorShape>{Qt::ArrowCursor}) << "the arrow while the message waits";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "and the arrow after the check";
}

TEST_F(ProjectDialogDesktopTest, ComingBackFromAnotherWindowFocusesTheInput) {
    TypeInto(C::txtCellSize, "30");
    QWidget other;
    ASSERT_TRUE(ActivateAndWait(other));
    ASSERT_TRUE(ActivateAndWait(window_));
    EXPECT_EQ(Focused(), W(C::txtInDataset));
    EXPECT_TRUE(answerer.texts.empty());
}

TEST_F(ProjectDialogDesktopTest, AMiddleClickPasteIsCheckedAsAPaste) {
    QApplication::clipboard()->setText((dir_ / "missing.prj").c_str(), QClipboard::Selection);
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
    QTest::mouseClick(W(C::txtPrjFile), Qt::MiddleButton);
    ASSERT_EQ(window_.Text(C::txtPrjFile), (dir_ / "missing.prj").string()) << "X11 pastes the selection";
    QTest::keyClick(Focused(), Qt::Key_Tab);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.texts.empty(); })) << "the pasted path is checked";
    BackInTheWindow();
    EXPECT_EQ(window_.Text(C::txtPrjFile), "");
}

// The three browse buttons on the real window, each answered as a user does.
TEST_F(ProjectDialogDesktopTest, TheBrowseButtonsFillTheirFields) {
    const fs::path work = dir_ / "work";
    const std::string grid = MakeGrid(work, "elev").string();
    std::string folder = work.string();
    bench_.host.settings.SaveInputPath(folder);
    bench_.host.settings.SaveOutputPath(folder);
    dialog_.ShowInputPathTips();
    dialog_.ShowOutputPathTip();

    answerer.Then([](QWidget& browser) { PickInBrowser(browser, "elev"); });
    QTest::mouseClick(W(C::cmdGetInDataset), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.Text(C::txtInDataset) == grid; })) << window_.Text(C::txtInDataset);
    EXPECT_TRUE(W(C::txtCellSize)->isEnabled()) << "a grid's options";

    answerer.Then([](QWidget& browser) { PickInBrowser(browser, "", "elevout"); });
    QTest::mouseClick(W(C::cmdGetOutDataset), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_.Text(C::txtOutDataset).empty(); }));
    EXPECT_EQ(window_.Text(C::txtOutDataset), (work / "elevout").string());

    const std::string prj = std::string(QUARNET_FIXTURES_DIR) + "/projection/albers.prj";
    answerer.Then([](QWidget& question) {
        qobject_cast<QMessageBox*>(&question)->button(QMessageBox::No)->click();
    });
    answerer.Then([prj](QWidget& files) {
        auto* name = files.findChild<QLineEdit*>("fileNameEdit");
        name->setText(QString::fromStdString(prj));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(W(C::cmdGetPrjFile), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.Text(C::txtPrjFile) == prj; })) << window_.Text(C::txtPrjFile);
    EXPECT_TRUE(answerer.StepsDone());
    EXPECT_EQ(answerer.texts, std::vector<std::string>{ResText(20005)}) << "the question only, no refusal";
    EXPECT_TRUE(W(C::cmdGetPrjFile)->isEnabled());
}

}  // namespace
}  // namespace quarnet
