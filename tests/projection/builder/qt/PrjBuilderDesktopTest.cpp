// The builder on its real window with real message boxes, on a desktop with
// a window manager: the content the user edits survives the builder's own
// messages and a visit to another window; and the whole way from the main
// dialog's Build through the real Save dialog to the saved file.
//
// Mouse events go through the window system's queue, as a user's do (see
// FrmPrjBuilderTest.cpp).
#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "projection/builder/qt/ProjectionFileBuilderWindow.h"
#include "projection/builder/PrjBuilder.h"
#include "projection/builder/qt/FrmPrjBuilder.h"
#include "tests/projection/builder/PrjBuilderTestBench.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/QtWaits.h"
#include "ui/qt/QtMessageBoxService.h"
#include "ui/qt/QtMousePointer.h"

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = PrjBuilderControl;

// Answers each message box as a user does, once it is the active window:
// notes its text, then presses Enter.
class BoxAnswerer {
public:
    BoxAnswerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerActiveBox(); });
        timer_.start();
    }
    std::vector<std::string> texts;

private:
    void AnswerActiveBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isActiveWindow()) return;
        texts.push_back(box->text().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QTimer timer_;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class PrjBuilderDesktopTest : public ::testing::Test {
protected:
    PrjBuilderDesktopTest() : boxes_(&window_), builder_(window_, Services(), bench_.keywords) {}
    ~PrjBuilderDesktopTest() override { window_.SetEvents(nullptr); }

    void SetUp() override {
        if (const char* reason = std::getenv("QUARNET_NO_DESKTOP")) GTEST_SKIP() << reason;
        const auto grid = MakeGrid(bench_.dir.Path(), "elev");
        MakeFile(grid / "prj.adf", "Projection    UTM\nZone          13\nParameters\n");
        window_.SetEvents(&builder_);
        builder_.SetDataset(grid.string());
        builder_.Load();
        builder_.Show(0);
        ASSERT_TRUE(ActivateAndWait(window_));
    }

    PrjBuilderServices Services() {
        PrjBuilderServices services = bench_.Services();
        return PrjBuilderServices{boxes_, pointer_, services.settings, services.numbers, services.reporter,
                                  bench_.files, services.showHelp, services.writeNewFile};
    }
    QPlainTextEdit* Content() { return qobject_cast<QPlainTextEdit*>(window_.Widget(C::rtbFile)); }
    // Waits until the window is active again after a message, as the user does.
    void BackInTheWindow() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isActiveWindow() && !QApplication::activeModalWidget(); }));
        QTest::qWait(100);  // whatever activation still brings arrives now
    }
    // A new line at the end of the content, typed.
    void TypeLineAtTheEnd(const QString& line) {
        QTest::mouseClick(Content()->viewport(), Qt::LeftButton);
        QTest::keyClick(Content(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(Content(), Qt::Key_Return);
        QTest::keyClicks(Content(), line);
    }

    PrjBuilderServicesBench bench_;
    FrmPrjBuilder window_{bench_.host.registry};
    QtMessageBoxService boxes_;
    QtMousePointer pointer_;
    PrjBuilder builder_;
    BoxAnswerer answerer_;
};

TEST_F(PrjBuilderDesktopTest, TheBuildersOwnMessageClosingKeepsTheEditedContent) {
    ASSERT_EQ(Content()->toPlainText(), "INPUT\nProjection    UTM\nZone          13\nParameters\nOUTPUT");
    TypeLineAtTheEnd("PROJECTION GEOGRAPHIC");
    const QString edited = Content()->toPlainText();
    bench_.files.path = MakeFile(bench_.dir.Path() / "old.prj", "kept").string();
    QTest::mouseClick(window_.Widget(C::cmdSave), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer_.texts.empty(); }));
    BackInTheWindow();

    EXPECT_EQ(Content()->toPlainText(), edited) << "the message's closing reactivated the window: no new seed";
    EXPECT_EQ(answerer_.texts.size(), 1u);
    EXPECT_TRUE(builder_.SaveFailed());
    EXPECT_EQ(ReadFile(bench_.files.path), "kept");
}

TEST_F(PrjBuilderDesktopTest, ComingBackFromAnotherWindowKeepsTheEditedContent) {
    TypeLineAtTheEnd("PROJECTION GEOGRAPHIC");
    const QString edited = Content()->toPlainText();
    QWidget other;
    ASSERT_TRUE(ActivateAndWait(other));
    ASSERT_TRUE(ActivateAndWait(window_));
    EXPECT_EQ(Content()->toPlainText(), edited);
}

// The user of the main dialog: waits for the builder, double-clicks the
// output section together, saves it through the Save dialog and presses OK.
class BuilderUser {
public:
    explicit BuilderUser(std::string target) : target_(std::move(target)) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
        timer_.start();
    }
    std::vector<std::string> steps;

private:
    void Act() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isActiveWindow()) return;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) return ChooseFile(*dialog);
        auto* builder = dynamic_cast<FrmPrjBuilder*>(modal);
        if (builder == nullptr) return;
        if (steps.empty()) return WriteOutputSection(*builder);
        // Back in the builder after the Save dialog: the builder should have
        // closed; a user gives up with Escape.
        if (steps.back() != "gave up") {
            steps.push_back("gave up");
            Later(builder, [builder] { QTest::keyClick(builder, Qt::Key_Escape); });
        }
    }
    void WriteOutputSection(FrmPrjBuilder& builder) {
        steps.push_back("output section");
        auto* list = qobject_cast<QListWidget*>(builder.Widget(C::lstCommands));
        auto* content = qobject_cast<QPlainTextEdit*>(builder.Widget(C::rtbFile));
        content->moveCursor(QTextCursor::End);
        for (const char* line : {"PROJECTION GEOGRAPHIC", "UNITS DD", "DATUM NAD83", "PARAMETERS", "END"}) {
            const QString keyword = QString(line).section(' ', 0, 0);
            const QRect item = list->visualItemRect(list->findItems(keyword, Qt::MatchExactly).front());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
            QTest::keyClicks(content, QString(line).section(' ', 1));
        }
        // OK saves first.
        Later(builder.Widget(C::cmdOK), [&builder] { QTest::mouseClick(builder.Widget(C::cmdOK), Qt::LeftButton); });
    }
    // Types the path into the dialog's name box and presses Enter.
    void ChooseFile(QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        if (name == nullptr) return;
        if (steps.back() != "output section") {
            steps.push_back("gave up");
            return QTest::keyClick(name, Qt::Key_Escape);
        }
        steps.push_back("file chosen");
        name->setFocus();
        name->setText(QString::fromStdString(target_));
        QTest::keyClick(name, Qt::Key_Return);
    }

    // A press that opens a window of its own runs after this turn of the
    // timer, which cannot come round again while its turn lasts.
    template <typename Press>
    static void Later(QObject* context, Press press) {
        QTimer::singleShot(0, context, press);
    }

    std::string target_;
    QTimer timer_;
};

TEST(ProjectionFileBuilderWindowTest, BuildGivesBackTheFileSavedThroughTheSaveDialog) {
    PrjBuilderServicesBench bench;
    QtMessageBoxService boxes;
    QtMousePointer pointer;
    BoxAnswerer answerer;
    ProjectionFileBuilderWindow window(
        ProjectionFileBuilderServices{boxes, pointer, bench.host.settings, bench.host.registry, bench.host.numbers,
                                      bench.reporter, [](const std::string&, std::int32_t) { return true; }},
        nullptr);
    const auto grid = MakeGrid(bench.dir.Path(), "elev");
    MakeFile(grid / "prj.adf", "Projection    UTM\r\nZone          13\r\nDatum         NAD83\r\nUnits         METERS\r\n"
                               "Parameters    \r\n");
    const std::string target = (bench.dir.Path() / "utm2geo.prj").string();
    BuilderUser user(target);

    const std::string saved = window.Build(grid.string(), bench.keywords);

    EXPECT_EQ(saved, target);
    EXPECT_EQ(user.steps, (std::vector<std::string>{"output section", "file chosen"})) << "OK kept what Save wrote";
    EXPECT_EQ(ReadFile(target), "INPUT\nProjection    UTM\nZone          13\nDatum         NAD83\nUnits         METERS\n"
                                "Parameters    \nOUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS \nEND \n");
    EXPECT_EQ(answerer.texts, std::vector<std::string>{});
    EXPECT_TRUE(bench.reporter.reports.empty());
}

TEST(ProjectionFileBuilderWindowTest, BuildGivesNothingBackAfterCancel) {
    PrjBuilderServicesBench bench;
    QtMessageBoxService boxes;
    QtMousePointer pointer;
    ProjectionFileBuilderWindow window(
        ProjectionFileBuilderServices{boxes, pointer, bench.host.settings, bench.host.registry, bench.host.numbers,
                                      bench.reporter, [](const std::string&, std::int32_t) { return true; }},
        nullptr);
    QTimer cancel;
    cancel.setInterval(50);
    QObject::connect(&cancel, &QTimer::timeout, [] {
        if (auto* builder = dynamic_cast<FrmPrjBuilder*>(QApplication::activeModalWidget())) {
            QTest::keyClick(builder, Qt::Key_Escape);
        }
    });
    cancel.start();
    EXPECT_EQ(window.Build("", bench.keywords), "");
}

}  // namespace
}  // namespace quarnet
