/*
 * Replaces the ids that a built form carries in its tags, captions and tool tips with texts of the
 * resource library, and separately changes its fonts for the user's locale. LocalizeForm sets the
 * window title, then walks all child widgets and sends each to the one routine that knows where
 * its kind keeps its ids. Labels and frames are read strictly and raise an error on a bad tag; the
 * other places are read leniently, where 0 means there is no id and the text stays. Both entry
 * points see only widgets that exist when they are called.
 */
#include "ui/qt/FormLocalizer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "common/NumberService.h"
#include "common/ToolError.h"
#include "platform/host/SettingNames.h"
#include "platform/registry/RegistryAccess.h"
#include "resources/ResourceLibrary.h"
#include "ui/LocaleFonts.h"

namespace quarnet {
namespace {

QString Text(int id) { return QString::fromStdString(ResText(id)); }

// The whole text as an id; a label's or frame's tag must be one.
int WholeNumber(const QString& tag) {
    bool ok = false;
    // toInt takes the whole text or fails, so " 120 " gives 120 while "120a" raises the error.
    const int id = tag.trimmed().toInt(&ok);
    if (!ok) throw ToolError("The tag \"" + tag.toStdString() + "\" is not a resource id.");
    return id;
}

// The leading digits of a tag ("12abc" reads as 12); none read as 0.
int LeadingNumber(const QString& tag) {
    int value = 0, i = 0;
    const QString trimmed = tag.trimmed();
    while (i < trimmed.size() && trimmed[i].isDigit()) value = value * 10 + trimmed[i++].digitValue();
    return value;
}

bool IsLeftAlone(const QWidget& widget) {
    static const QStringList kinds = {"ctlBatch", "CommonDialog", "Line", "ImageList", "Timer", "Shape", "Image", "HScrollBar"};
    return kinds.contains(widget.property("quarnetKind").toString()) || qobject_cast<const QScrollBar*>(&widget) ||
           qobject_cast<const QFileDialog*>(&widget);
}

QString TagOf(const QObject& object) { return object.property("tag").toString(); }

void LocalizeMenu(QMenu& menu) {
    // An ordinary caption such as "File" reads as 0 and is kept.
    if (const int id = LeadingNumber(menu.title()); id > 0) menu.setTitle(Text(id));
    for (QAction* action : menu.actions()) {
        // An action that opens a submenu is skipped because its text is that menu's title, set
        // when the submenu itself is localized.
        if (action->menu() == nullptr && LeadingNumber(action->text()) > 0) action->setText(Text(LeadingNumber(action->text())));
    }
}

void LocalizeTabs(QTabBar& tabs) {
    for (int i = 0; i < tabs.count(); ++i) {
        if (const int id = LeadingNumber(tabs.tabData(i).toString()); id > 0) tabs.setTabText(i, Text(id));
        if (const int id = LeadingNumber(tabs.tabToolTip(i)); id > 0) tabs.setTabToolTip(i, Text(id));
    }
}

void LocalizeHeader(QTreeWidget& tree) {
    QTreeWidgetItem* header = tree.headerItem();
    // A tree may have no header item, in which case the loop does not run.
    for (int column = 0; header != nullptr && column < header->columnCount(); ++column) {
        if (const int id = LeadingNumber(header->data(column, Qt::UserRole).toString()); id > 0) header->setText(column, Text(id));
    }
}

void LocalizeOther(QWidget& widget) {
    if (const int id = LeadingNumber(TagOf(widget)); id > 0) {
        if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
            button->setText(Text(id));
        } else if (widget.metaObject()->indexOfProperty("text") >= 0) {
            // Only a declared text property is set; for an undeclared name Qt would merely attach
            // a dynamic property that nothing displays.
            widget.setProperty("text", Text(id));
        }
    }
    // Read apart from the tag, so a widget without a tag still gets its tool tip.
    if (const int id = LeadingNumber(widget.toolTip()); id > 0) widget.setToolTip(Text(id));
}

// The first matching kind decides, and the rest are not tried. A tab widget gets nothing itself,
// since its tab bar is a child widget with its own turn.
void LocalizeWidget(QWidget& widget) {
    if (IsLeftAlone(widget)) return;
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        // An empty tag keeps the designed caption, but one that is not a number throws and ends
        // the walk, leaving the later widgets as they were.
        if (!TagOf(widget).isEmpty()) label->setText(Text(WholeNumber(TagOf(widget))));
    } else if (auto* frame = qobject_cast<QGroupBox*>(&widget)) {
        if (!TagOf(widget).isEmpty()) frame->setTitle(Text(WholeNumber(TagOf(widget))));
    } else if (auto* menu = qobject_cast<QMenu*>(&widget)) {
        LocalizeMenu(*menu);
    } else if (auto* tabs = qobject_cast<QTabBar*>(&widget)) {
        LocalizeTabs(*tabs);
    } else if (auto* toolbar = qobject_cast<QToolBar*>(&widget)) {
        for (QAction* action : toolbar->actions()) {
            if (const int id = LeadingNumber(action->toolTip()); id > 0) action->setToolTip(Text(id));
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(&widget)) {
        LocalizeHeader(*tree);
    } else if (!qobject_cast<QTabWidget*>(&widget)) {
        LocalizeOther(widget);
    }
}

}  // namespace

void LocalizeForm(QWidget& form) {
    if (!TagOf(form).isEmpty()) form.setWindowTitle(Text(WholeNumber(TagOf(form))));
    // The search goes through all levels of nesting but does not include the form, hence the
    // separate title step.
    for (QWidget* widget : form.findChildren<QWidget*>()) LocalizeWidget(*widget);
}

void ApplyLocaleFont(QWidget& form, const RegistryAccess& registry, unsigned userDefaultLocaleId) {
    // Two locales play a part: the one in the registry, "0" when no value is found, decides
    // whether fonts change at all, and userDefaultLocaleId then picks the font.
    const unsigned locale =
        LocaleFonts::ParseLocaleValue(registry.ReadRegistryValue(settings::kInternationalKey, settings::kLocale, "0"));
    if (LocaleFonts::IsEnglish(locale)) return;
    const QString systemFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().left(80);
    const LocaleFont chosen = LocaleFonts::FontFor(userDefaultLocaleId);
    auto adapt = [&](QWidget& widget) {
        try {
            QFont font = widget.font();
            // No family in the chosen font means the system's general font; a point size of 0
            // keeps the widget's own size.
            font.setFamily(chosen.family.empty() ? systemFamily : QString::fromStdString(chosen.family));
            if (chosen.pointSize > 0) font.setPointSize(chosen.pointSize);
            widget.setFont(font);
        } catch (...) {
            // a control that takes no font is passed over
        }
    };
    // The form goes first, so children that inherit their font already read the adapted one; those
    // with a font of their own need their own turn.
    adapt(form);
    for (QWidget* widget : form.findChildren<QWidget*>()) adapt(*widget);
}

}  // namespace quarnet
