// The main dialog's layout on its real window, on a desktop with a window
// manager, at the screen scale the program was started with
// (--scale-factor): the window and the batch grid after every switch of the
// mode, and every caption inside its control and every control inside its
// container and the window, in the fonts of the user's locale.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "dialog/QuarnetDialog.h"
#include "dialog/qt/FrmQuarnet.h"
#include "platform/host/SettingNames.h"
#include "resources/ResourceLibrary.h"
#include "tests/dialog/DialogTestBench.h"
#include "tests/support/QtWaits.h"
#include "ui/qt/Twips.h"

void PrintTo(const QSize& size, std::ostream* out) { *out << size.width() << "x" << size.height(); }
void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.width() << "x" << rect.height() << " at " << rect.x() << "," << rect.y();
}

namespace quarnet {
namespace {

using namespace quarnet::testing;
using C = ControlId;

// The form as the layout numbers of the English library give it, in twips.
constexpr double kFormWidth = 6525;
constexpr double kPanelTop = 50;
constexpr double kPanelHeight = 3495;
constexpr double kHeightMargin = 3595 - kPanelHeight;  // the form's height at load less the panel's
constexpr double kGridHeight = 2400;                   // as designed
constexpr double kGridTop = kPanelTop + kPanelHeight + 30;

// The user's locale as the environment and the host's store give it.
struct UserLocaleCase {
    const char* name;
    const char* environment;  // LC_ALL
    const char* localeValue;  // the store's "Locale", hexadecimal
};

// English keeps the design's font; German takes the system's face; the
// East Asian locales name fonts this machine may lack, so that another
// face stands in for them, wider than the design's.
constexpr UserLocaleCase kLocales[] = {
    {"English", "en_US.UTF-8", "00000409"},  {"German", "de_DE.UTF-8", "00000407"},
    {"Japanese", "ja_JP.UTF-8", "00000411"}, {"Korean", "ko_KR.UTF-8", "00000412"},
    {"ChineseTraditional", "zh_TW.UTF-8", "00000404"}, {"ChineseSimplified", "zh_CN.UTF-8", "00000804"},
};

void PrintTo(const UserLocaleCase& locale, std::ostream* out) { *out << locale.environment; }

class DialogLayoutDesktopTest : public ::testing::Test {
protected:
    ~DialogLayoutDesktopTest() override {
        window_.SetEvents(nullptr);
        if (savedLocale_) setenv("LC_ALL", savedLocale_->c_str(), 1);
    }

    void SetUp() override {
        if (const char* reason = std::getenv("QUARNET_NO_DESKTOP")) GTEST_SKIP() << reason;
    }

    // The dialog loaded in the user's locale and shown, as the host shows it.
    void Open(const UserLocaleCase& locale) {
        if (const char* now = std::getenv("LC_ALL")) savedLocale_ = now;
        setenv("LC_ALL", locale.environment, 1);
        bench_.host.store.CreateKeyPath(settings::kInternationalKey);
        bench_.host.store.SetValue(settings::kInternationalKey, settings::kLocale, locale.localeValue);
        window_.SetEvents(&dialog_);
        dialog_.Load();
        dialog_.VelInit(bench_.engine);
        dialog_.Show(0);
        ASSERT_TRUE(ActivateAndWait(window_));
        QTest::qWait(100);  // whatever the window manager still does to a new window arrives now
    }

    QWidget* W(C control) { return window_.Widget(control); }
    int Pixels(double twips) { return TwipsToPixels(twips, &window_); }

    DialogServicesBench bench_;
    FrmQuarnet window_{bench_.host.registry};
    QuarnetDialog dialog_{window_, bench_.Services()};
    std::optional<std::string> savedLocale_;
};

// How far a window's size may be off the pixels of its twips: a screen
// scaled by a fraction keeps windows in its own pixels.
int WindowRounding(const QWidget& window) {
    const double scale = window.devicePixelRatioF();
    return scale == std::round(scale) ? 0 : 1;
}

bool IsSizeOf(const QSize& size, const QSize& pixels, int rounding) {
    return std::abs(size.width() - pixels.width()) <= rounding && std::abs(size.height() - pixels.height()) <= rounding;
}

// The width the control's caption takes in its own font, and the width it
// has for it; none for a control without a caption.
struct CaptionRoom {
    int needed;
    int available;
};

int TextWidth(const QWidget& widget, const QString& text) {
    return widget.fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

std::optional<CaptionRoom> RoomOfCaption(const QWidget& widget) {
    const QStyle* style = widget.style();
    if (const auto* label = qobject_cast<const QLabel*>(&widget); label != nullptr && !label->text().isEmpty()) {
        return CaptionRoom{TextWidth(widget, label->text()), label->contentsRect().width() - 2 * label->margin()};
    }
    if (const auto* option = qobject_cast<const QRadioButton*>(&widget)) {
        const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &widget) +
                              style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &widget);
        return CaptionRoom{TextWidth(widget, option->text()), widget.width() - indicator};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button != nullptr && !button->text().isEmpty()) {
        return CaptionRoom{TextWidth(widget, button->text().trimmed()), widget.width()};
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(&widget)) {
        return CaptionRoom{TextWidth(widget, frame->title()), widget.width()};
    }
    return std::nullopt;
}

// Every shown control whose caption is cut, or that reaches out of its
// container or the window, with what is wrong.
std::vector<std::string> ClippedControls(FrmQuarnet& window) {
    std::vector<std::string> faults;
    for (std::size_t i = 1; i < kControlCount; ++i) {
        const auto id = static_cast<ControlId>(i);
        const QWidget* widget = window.Widget(id);
        if (!widget->isVisible()) continue;
        const std::string name = ControlName(id);
        if (const auto room = RoomOfCaption(*widget); room && room->needed > room->available) {
            faults.push_back(name + ": its caption takes " + std::to_string(room->needed) + " px of " +
                             std::to_string(room->available));
        }
        const QWidget* container = widget->parentWidget();
        if (!container->rect().contains(widget->geometry())) {
            faults.push_back(name + ": reaches out of " + container->objectName().toStdString());
        }
        const int rounding = WindowRounding(window);
        const QRect inside = window.rect().adjusted(0, 0, rounding, rounding);
        if (!inside.contains(QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()))) {
            faults.push_back(name + ": reaches out of the window");
        }
    }
    return faults;
}

class CaptionLayoutDesktopTest : public DialogLayoutDesktopTest,
                                 public ::testing::WithParamInterface<UserLocaleCase> {};

TEST_P(CaptionLayoutDesktopTest, EveryCaptionAndControlIsWhole) {
    Open(GetParam());
    if (HasFatalFailure()) return;
    EXPECT_EQ(ClippedControls(window_), std::vector<std::string>{}) << "as the dialog opens";

    // What the units labels say of a grid input, as the dialog puts it there.
    for (const std::int32_t unitsId : {23606, 23607, 23608, 23609}) {
        for (const C units : {C::lblUnits0, C::lblUnits1, C::lblUnits2}) window_.SetText(units, ResText(unitsId));
        EXPECT_EQ(ClippedControls(window_), std::vector<std::string>{}) << ResText(unitsId);
    }

    QTest::mouseClick(W(C::cmdBatch), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return W(C::ctlBatch1)->isVisible(); }));
    EXPECT_EQ(ClippedControls(window_), std::vector<std::string>{}) << "in batch mode";

    // The user widens the window by hand, then narrows it to its first width.
    const QSize opened = window_.size();
    for (const int extra : {120, 0}) {
        window_.resize(opened.width() + extra, opened.height());
        (void)QTest::qWaitFor([&] { return window_.width() == opened.width() + extra; }, 5000);
        EXPECT_EQ(ClippedControls(window_), std::vector<std::string>{}) << "resized by " << extra << " px";
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, CaptionLayoutDesktopTest, ::testing::ValuesIn(kLocales),
                         [](const ::testing::TestParamInfo<UserLocaleCase>& locale) { return std::string(locale.param.name); });

// After each press of the Batch button the window is as high as the
// parameters (and the grid, in batch mode) with the frame allowance of the
// load, and the grid, shown in batch mode only, lies under the parameters.
TEST_F(DialogLayoutDesktopTest, EverySwitchOfTheModeGivesItsOwnLayout) {
    Open(kLocales[0]);
    if (HasFatalFailure()) return;
    const QRect batchGrid(Pixels(0), Pixels(kGridTop), Pixels(kFormWidth), Pixels(kGridTop + kGridHeight) - Pixels(kGridTop));
    const QSize batchWindow(Pixels(kFormWidth), Pixels(kPanelHeight + kHeightMargin + kGridHeight));
    const QSize singleWindow(Pixels(kFormWidth), Pixels(kPanelHeight + kHeightMargin));
    const int rounding = WindowRounding(window_);
    ASSERT_PRED3(IsSizeOf, window_.size(), singleWindow, rounding) << "as loaded";
    for (const bool batch : {true, false, true, false, true}) {
        const std::string mode = batch ? "batch" : "single";
        const QSize expected = batch ? batchWindow : singleWindow;
        QTest::mouseClick(W(C::cmdBatch), Qt::LeftButton);
        // The verdict is the state the window settles in, not how soon it gets there.
        (void)QTest::qWaitFor(
            [&] { return IsSizeOf(window_.size(), expected, rounding) && W(C::ctlBatch1)->isVisible() == batch; }, 5000);
        QTest::qWait(50);  // a resize the window manager answers with arrives now
        EXPECT_PRED3(IsSizeOf, window_.size(), expected, rounding) << mode;
        EXPECT_EQ(W(C::ctlBatch1)->isVisible(), batch) << mode;
        if (batch) {
            EXPECT_EQ(W(C::ctlBatch1)->geometry(), batchGrid) << mode;
        }
    }
}

}  // namespace
}  // namespace quarnet
