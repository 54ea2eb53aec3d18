/*
 * Checks how forms get their texts and fonts and how the file dialogs treat filters and existing
 * files, on real Qt widgets. The localizer tests build small forms whose "tag" properties hold
 * text ids, run the localizer over them and compare what the widgets then show. The font test
 * takes its locale from a store in a temporary folder, so the user's own settings play no part.
 * The last test opens a modal Save dialog and lets a timer act as the user.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "common/ToolError.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHost.h"
#include "ui/LocaleFonts.h"
#include "ui/qt/FormLocalizer.h"
#include "ui/qt/QtFileDialogs.h"

namespace quarnet {
namespace {

// The form becomes the parent, so it owns the widget and leads the localizer to it. Without a tag
// the property is not set at all, which is a case of its own: such a widget keeps its caption.
template <typename Widget>
Widget* Add(QWidget& form, const QString& text, const QVariant& tag = {}) {
    auto* widget = new Widget(text, &form);
    if (tag.isValid()) widget->setProperty("tag", tag);
    return widget;
}

TEST(FormLocalizer, CaptionsComeFromTheIdsOfTheDesign) {
    QWidget form;
    // The form's own tag gives the window title. It is a number here, while the widgets below
    // carry strings; both kinds must work.
    form.setProperty("tag", 20);
    auto* input = Add<QLabel>(form, "design", "1");
    auto* untagged = Add<QLabel>(form, "keeps its caption");
    auto* frame = Add<QGroupBox>(form, "design", "3");
    auto* batch = Add<QPushButton>(form, "Batch", "25059");
    // Digits at the front are enough for an id: "12abc" is expected to count as 12.
    auto* leading = Add<QPushButton>(form, "x", "12abc");
    auto* plain = Add<QPushButton>(form, "plain");
    // Has the same id 12 as the button above, whose text does change; the kind set on the next
    // line is what keeps this one as it is.
    auto* grid = Add<QLabel>(form, "grid", "12");
    grid->setProperty("quarnetKind", "ctlBatch");
    auto* tipped = Add<QPushButton>(form, "t", "25002");
    // Tooltips and menu entries carry the id in their own text instead of in a tag.
    tipped->setToolTip("25003");
    auto* menu = new QMenu("23503", &form);
    QAction* copy = menu->addAction("23504");

    LocalizeForm(form);
    EXPECT_EQ(form.windowTitle(), "Project (coverages, grids)");
    EXPECT_EQ(input->text(), "&Input dataset:");
    EXPECT_EQ(untagged->text(), "keeps its caption");
    EXPECT_EQ(frame->title(), "Grid Options");
    EXPECT_EQ(batch->text(), "Batch   ");
    EXPECT_EQ(leading->text(), "Type");
    EXPECT_EQ(plain->text(), "plain");
    EXPECT_EQ(grid->text(), "grid") << "the batch grid is left alone";
    EXPECT_EQ(tipped->text(), "Help");
    EXPECT_EQ(tipped->toolTip(), "Cancel");
    EXPECT_EQ(menu->title(), "&Edit");
    EXPECT_EQ(copy->text(), "&Copy");
}

// Two ways to fail: "abc" has no digits to read an id from, and 2449 is a number but has no text.
TEST(FormLocalizer, ALabelTagThatIsNoIdFailsTheLoad) {
    QWidget form;
    Add<QLabel>(form, "x", "abc");
    EXPECT_THROW(LocalizeForm(form), ToolError);
    QWidget missing;
    Add<QLabel>(missing, "x", "2449");
    EXPECT_THROW(LocalizeForm(missing), ToolError);
}

// The locale value in the store and the id passed in are separate inputs. An English value in the
// store keeps the designed font whatever the id; otherwise the id chooses the font.
TEST(FormLocalizer, FontsFollowTheLocale) {
    testing::TempDir dir;
    testing::TestHost host(dir.Path());
    host.store.CreateKeyPath("\\HKEY_CURRENT_USER\\Control Panel\\International");
    auto locale = [&](const char* value) {
        host.store.SetValue("\\HKEY_CURRENT_USER\\Control Panel\\International", "Locale", value);
    };
    QWidget form;
    auto* label = Add<QLabel>(form, "x");
    QFont designed("Serif", 15);
    label->setFont(designed);

    // The value is hexadecimal: 0409 is English, so the 1041 passed next has no effect.
    locale("00000409");
    ApplyLocaleFont(form, host.registry, 1041);
    EXPECT_EQ(label->font().family(), "Serif") << "English locales keep the designed fonts";

    // Hexadecimal 407 is 1031. That id has no font family of its own, as the LocaleFonts test
    // shows, so the general system font is expected, at the designed 15 points.
    locale("00000407");
    ApplyLocaleFont(form, host.registry, 1031);
    EXPECT_EQ(label->font().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(label->font().pointSize(), 15);

    // The store still holds 00000407, which is not English, so now 1041 decides and brings both
    // its own family and its own size.
    ApplyLocaleFont(form, host.registry, 1041);
    EXPECT_EQ(label->font().family(), QString::fromUtf8("\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF"));
    EXPECT_EQ(label->font().pointSize(), 9);
}

// Text that is no hexadecimal number gives 0, the same as "0". 0xC09 and 0x409 share the low ten
// bits, 9, which name the language in a Windows locale id; 0x407 has 7 there.
TEST(LocaleFonts, LocaleValuesAndIds) {
    EXPECT_EQ(LocaleFonts::ParseLocaleValue("00000409"), 0x409u);
    EXPECT_EQ(LocaleFonts::ParseLocaleValue("0"), 0u);
    EXPECT_EQ(LocaleFonts::ParseLocaleValue("zz"), 0u);
    EXPECT_TRUE(LocaleFonts::IsEnglish(0xC09));
    EXPECT_FALSE(LocaleFonts::IsEnglish(0x407));
    EXPECT_EQ(LocaleFonts::LocaleIdOf("ja_JP.UTF-8"), 1041u);
    EXPECT_EQ(LocaleFonts::LocaleIdOf("zh_TW"), 1028u);
    EXPECT_EQ(LocaleFonts::FontFor(2052).characterSet, 134);
    EXPECT_TRUE(LocaleFonts::FontFor(1031).family.empty());
}

// A filter alternates descriptions and patterns between bars, and the descriptions alone are kept.
// The bar at the end of the second filter must not add an empty entry.
TEST(QtFileDialogs, FiltersBecomeNameFilters) {
    EXPECT_EQ(QtFileDialogs::NameFilters("Projection Files (*.prj)|*.prj|All files (*.*)|*.*"),
              (QStringList{"Projection Files (*.prj)", "All files (*.*)"}));
    EXPECT_EQ(QtFileDialogs::NameFilters("All files (*.*)|*.*|TEQ files (*.teq)|*.teq|"),
              (QStringList{"All files (*.*)", "TEQ files (*.teq)"}));
}

// A user who types an existing file's name into the Save dialog, says No to
// any question about replacing it, and then leaves the dialog.
TEST(QtFileDialogs, ASaveAsksAboutAnExistingFileOnlyWhenTold) {
    // The first field is the input, the other two the expected outcome. With the question, No
    // leads back to the dialog and Escape leaves it without a file; without the question, the
    // existing name is returned at once.
    struct Row {
        bool confirmOverwrite;
        bool asked;
        bool chosen;
    };
    for (const Row& row : {Row{true, true, false}, Row{false, false, true}}) {
        testing::TempDir dir;
        const std::string existing = testing::MakeFile(dir / "old.prj", "kept").string();
        bool asked = false;
        int typed = 0;
        // ChooseFileToSave does not return until the dialog is closed, so the user's part has to
        // be played from a timer that fires inside the dialog's own event loop.
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* question = qobject_cast<QMessageBox*>(modal)) {
                asked = true;
                if (QAbstractButton* no = question->button(QMessageBox::No)) no->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                if (name == nullptr) return;
                // The count is 0 at the first visit, which enters the name. A later visit finds
                // the dialog still open, as after a No, and leaves it with Escape.
                if (typed++ > 0) return QTest::keyClick(name, Qt::Key_Escape);
                name->setText(QString::fromStdString(existing));
                // After this turn of the timer: the question opens a loop of its own.
                QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
            }
        });
        user.start();
        FileDialogRequest request;
        request.filter = "Projection file (*.prj)|*.prj";
        request.startFolder = dir.Path().string();
        request.confirmOverwrite = row.confirmOverwrite;
        QtFileDialogs dialogs;
        const std::string chosen = dialogs.ChooseFileToSave(request);
        EXPECT_EQ(asked, row.asked) << "confirm " << row.confirmOverwrite;
        // A dialog left without a choice gives an empty string.
        EXPECT_EQ(chosen, row.chosen ? existing : "") << "confirm " << row.confirmOverwrite;
    }
}

}  // namespace
}  // namespace quarnet
