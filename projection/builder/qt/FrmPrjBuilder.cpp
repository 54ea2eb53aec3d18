#include "projection/builder/qt/FrmPrjBuilder.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

#include "projection/builder/qt/ContentText.h"
#include "projection/builder/qt/SavePicture.h"
#include "ui/LocaleFonts.h"
#include "ui/qt/DesignTable.h"
#include "ui/qt/FormLocalizer.h"
#include "ui/qt/Twips.h"

namespace quarnet {
namespace {

using C = PrjBuilderControl;

enum class Kind { Container, Label, WrappedLabel, List, Description, Content, PictureButton, Button };

// One control of the form's design: its English caption until Localize and
// the id of its text (0 for none).
struct DesignedWidget {
    PrjBuilderControl id;
    Kind kind;
    const char* caption;
    int textId;
};

// In the order of PrjBuilderControl, so that every container comes before what it holds.
constexpr DesignedWidget kWidgets[] = {
    {C::Picture1, Kind::Container, "", 0},
    {C::lblDescription, Kind::WrappedLabel, "", 100},
    {C::lblCommands, Kind::Label, "Project subcommands:", 101},
    {C::lstCommands, Kind::List, "", 0},
    {C::lblDescribe, Kind::Label, "Subcommand description:", 102},
    {C::txtDescribe, Kind::Description, "", 0},
    {C::lblArguments, Kind::Label, "Projection file content:", 103},
    {C::rtbFile, Kind::Content, "", 0},
    {C::cmdSave, Kind::PictureButton, "", 0},
    {C::cmdHelp, Kind::Button, "Help", 25002},
    {C::cmdCancel, Kind::Button, "Cancel", 25003},
    {C::cmdOK, Kind::Button, "OK", 25001},
};

static_assert(ListsEveryControlInOrder(kWidgets, kPrjBuilderControlCount),
              "kWidgets must list every control but the form in the order of PrjBuilderControl");

constexpr int kFormTextId = 104;
constexpr double kDescriptionPointSize = 8.25;
constexpr int kPictureSize = 16;
constexpr C kButtons[] = {C::cmdSave, C::cmdHelp, C::cmdCancel, C::cmdOK};
// Down the form, then along the buttons from the left.
constexpr C kTabOrder[] = {C::lstCommands, C::txtDescribe, C::rtbFile, C::cmdSave, C::cmdHelp, C::cmdCancel, C::cmdOK};

QString Q(const std::string& text) { return QString::fromStdString(text); }

QPlainTextEdit* NewTextWindow(bool readOnly, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setReadOnly(readOnly);
    // Tab leaves the window, as in every other control of the form.
    box->setTabChangesFocus(true);
    return box;
}

// The subcommand descriptions are read in a narrow sans face on the menu's colour.
QPlainTextEdit* NewDescription(QWidget* parent) {
    auto* box = NewTextWindow(true, parent);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont font("Tahoma");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kDescriptionPointSize);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    box->setPalette(palette);
    return box;
}

// A projection file lines its values up in columns, as prj.adf does: the
// content is shown in the fixed face, one file line a line.
QFont ContentFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(kDesignPointSize + 1);
    return font;
}

QPlainTextEdit* NewContentWindow(QWidget* parent) {
    auto* box = NewTextWindow(false, parent);
    box->setFont(ContentFont());
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    return box;
}

QPushButton* NewButton(const DesignedWidget& design, QWidget* parent) {
    auto* button = new QPushButton(design.caption, parent);
    // Enter belongs to the control that has the focus: no button takes it as the default.
    button->setAutoDefault(false);
    if (design.kind == Kind::PictureButton) button->setIconSize(QSize(kPictureSize, kPictureSize));
    return button;
}

QWidget* NewWidget(const DesignedWidget& design, QWidget* parent) {
    switch (design.kind) {
        case Kind::Container: {
            auto* frame = new QFrame(parent);
            frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            return frame;
        }
        case Kind::Label: return new QLabel(design.caption, parent);
        case Kind::WrappedLabel: {
            auto* label = new QLabel(design.caption, parent);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case Kind::List: return new QListWidget(parent);
        case Kind::Description: return NewDescription(parent);
        case Kind::Content: return NewContentWindow(parent);
        case Kind::PictureButton:
        case Kind::Button: break;
    }
    return NewButton(design, parent);
}

}  // namespace

FrmPrjBuilder::FrmPrjBuilder(const RegistryAccess& registry, QWidget* parent)
    : DesignedForm("frmPrjBuilder", kFormTextId, "Projection file builder",
                   Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint,
                   parent),
      registry_(registry) {
    setProperty("helpContextId", HelpContextOf(C::frmPrjBuilder));
    CreateControls();
    PlaceControls();
    SetTabOrder(kTabOrder);
    ConnectControls();
}

// Every control reports its keys.
void FrmPrjBuilder::CreateControls() {
    for (const DesignedWidget& design : kWidgets) {
        AddControl(design.id, NewWidget(design, Widget(ContainerOf(design.id))), design.textId, true);
    }
}

void FrmPrjBuilder::PlaceControls() {
    for (const DesignedWidget& design : kWidgets) Widget(design.id)->setGeometry(PixelRect(DesignRect(design.id)));
    const PrjBuilderRect& form = DesignRect(C::frmPrjBuilder);
    setFixedSize(TwipsToPixels(form.width, this), TwipsToPixels(form.height, this));
}

void FrmPrjBuilder::ConnectControls() {
    for (C id : kButtons) {
        connect(qobject_cast<QPushButton*>(Widget(id)), &QPushButton::clicked, this, [this, id] {
            if (events_ != nullptr) events_->OnClick(id);
        });
    }
    connect(List(), &QListWidget::currentRowChanged, this, [this] {
        if (events_ != nullptr) events_->OnListClick();
    });
    connect(List(), &QListWidget::itemDoubleClicked, this, [this] {
        if (events_ != nullptr) events_->OnListDoubleClick();
    });
}

QListWidget* FrmPrjBuilder::List() const { return qobject_cast<QListWidget*>(Widget(C::lstCommands)); }

QPlainTextEdit* FrmPrjBuilder::Content() const { return qobject_cast<QPlainTextEdit*>(Widget(C::rtbFile)); }

std::string FrmPrjBuilder::Text(PrjBuilderControl control) const {
    const QWidget* widget = Widget(control);
    if (widget == this) return Caption();
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(widget)) return ContentFromQt(box->toPlainText());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text().toStdString();
    return {};
}

void FrmPrjBuilder::SetText(PrjBuilderControl control, const std::string& text) {
    QWidget* widget = Widget(control);
    if (widget == this) {
        setWindowTitle(Q(text));
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
        box->setPlainText(QtFromContent(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(Q(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(Q(text));
    }
}

void FrmPrjBuilder::SetPicture(PrjBuilderControl control, std::int32_t pictureId) {
    if (auto* button = qobject_cast<QAbstractButton*>(Widget(control))) button->setIcon(SavePictureIcon(pictureId));
}

void FrmPrjBuilder::SetFocus(PrjBuilderControl control) { Widget(control)->setFocus(Qt::OtherFocusReason); }

void FrmPrjBuilder::AddListItem(const std::string& text) { List()->addItem(Q(text)); }

int FrmPrjBuilder::ListCount() const { return List()->count(); }

std::string FrmPrjBuilder::ListItem(int index) const {
    const QListWidgetItem* item = List()->item(index);
    return item != nullptr ? item->text().toStdString() : std::string();
}

int FrmPrjBuilder::ListIndex() const { return List()->currentRow(); }

void FrmPrjBuilder::SetListIndex(int index) {
    const QSignalBlocker quiet(List());
    List()->setCurrentRow(index);
}

std::size_t FrmPrjBuilder::CaretPosition() const {
    return ContentPosition(Content()->toPlainText(), Content()->textCursor().position());
}

void FrmPrjBuilder::SetCaretPosition(std::size_t position) {
    QTextCursor cursor = Content()->textCursor();
    cursor.setPosition(QtPosition(Text(C::rtbFile), position));
    Content()->setTextCursor(cursor);
}

void FrmPrjBuilder::Localize() { LocalizeForm(*this); }

// The content is a file's text, not a caption: it keeps its fixed face
// unless the locale names a face of its own for its script.
void FrmPrjBuilder::ApplyLocaleFont() {
    const unsigned userLocale = LocaleFonts::UserDefaultLocaleId();
    quarnet::ApplyLocaleFont(*this, registry_, userLocale);
    if (LocaleFonts::FontFor(userLocale).family.empty()) Content()->setFont(ContentFont());
}

// The window becomes active again when one of the builder's own message
// boxes or its Save dialog closes; that is the same visit of the user's, so
// it is no activation.
bool FrmPrjBuilder::IsOwnWindow(const QWidget* modal) const { return modal != nullptr && modal != this; }

}  // namespace quarnet
