#include "dialog/qt/FrmQuarnet.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWindow>

#include "dialog/qt/QtDropData.h"
#include "platform/grid/qt/CtlBatch.h"
#include "platform/host/qt/QtPictureLibrary.h"
#include "request/RequestFields.h"
#include "resources/ResourceLibrary.h"
#include "ui/LocaleFonts.h"
#include "ui/qt/DesignKeys.h"
#include "ui/qt/DesignTable.h"
#include "ui/qt/FormLocalizer.h"
#include "ui/qt/TransparentPicture.h"
#include "ui/qt/Twips.h"
#include "ui/qt/WindowTopmost.h"

namespace quarnet {
namespace {

using C = ControlId;

enum class Kind { Container, Label, TextBox, BrowseButton, Button, Option, GroupFrame, Picture, Grid };

// One control of the form's design: its English caption until Localize and
// the id of its text (0 for none).
struct DesignedWidget {
    ControlId id;
    Kind kind;
    const char* caption;
    int textId;
};

// In the order of ControlId, so that every container comes before what it holds.
constexpr DesignedWidget kWidgets[] = {
    {C::picParameters, Kind::Container, "", 0},
    {C::lblInDataset, Kind::Label, "&Input dataset:", 1},
    {C::txtInDataset, Kind::TextBox, "", 0},
    {C::cmdGetInDataset, Kind::BrowseButton, "", 0},
    {C::lblPrjFile, Kind::Label, "&Projection file:", 2},
    {C::txtPrjFile, Kind::TextBox, "", 0},
    {C::cmdGetPrjFile, Kind::BrowseButton, "", 0},
    {C::fraGridOptions, Kind::GroupFrame, "Grid Options", 3},
    {C::lblResampling, Kind::Label, "&Resampling:", 4},
    {C::fraResampling, Kind::Container, "", 0},
    {C::optResamplingMethod0, Kind::Option, "&Nearest", 5},
    {C::optResamplingMethod1, Kind::Option, "&Bilinear", 6},
    {C::optResamplingMethod2, Kind::Option, "C&ubic", 7},
    {C::lblCellsize, Kind::Label, "&Cell Size", 8},
    {C::txtCellSize, Kind::TextBox, "", 0},
    {C::lblXReg, Kind::Label, "&X Register", 9},
    {C::txtXReg, Kind::TextBox, "", 0},
    {C::lblYReg, Kind::Label, "&Y Register", 10},
    {C::txtYReg, Kind::TextBox, "", 0},
    {C::lblUnits0, Kind::Label, "", 0},
    {C::lblUnits1, Kind::Label, "", 0},
    {C::lblUnits2, Kind::Label, "", 0},
    {C::lblOutDataset, Kind::Label, "&Output dataset:", 11},
    {C::txtOutDataset, Kind::TextBox, "", 0},
    {C::cmdGetOutDataset, Kind::BrowseButton, "", 0},
    {C::fraOKCancel, Kind::Container, "", 0},
    {C::cmdOK, Kind::Button, "OK", 25001},
    {C::cmdCancel, Kind::Button, "Cancel", 25003},
    {C::cmdHelp, Kind::Button, "Help", 25002},
    {C::picArrow, Kind::Picture, "", 0},
    {C::cmdBatch, Kind::Button, "Batch   ", 25059},
    {C::ctlBatch1, Kind::Grid, "", 0},
};

static_assert(ListsEveryControlInOrder(kWidgets, kControlCount),
              "kWidgets must list every control but the form in the order of ControlId");

constexpr int kFormTextId = 20;
constexpr C kOptions[] = {C::optResamplingMethod0, C::optResamplingMethod1, C::optResamplingMethod2};
constexpr C kTextBoxes[] = {C::txtInDataset, C::txtPrjFile, C::txtCellSize, C::txtXReg, C::txtYReg, C::txtOutDataset};
constexpr C kButtons[] = {C::cmdGetInDataset, C::cmdGetPrjFile, C::cmdGetOutDataset,
                          C::cmdOK, C::cmdCancel, C::cmdHelp, C::cmdBatch};
// The Tab order of the design; the option buttons are one stop among them.
constexpr C kTabOrder[] = {C::txtInDataset, C::cmdGetInDataset, C::txtPrjFile, C::cmdGetPrjFile,
                           C::optResamplingMethod0, C::optResamplingMethod1, C::optResamplingMethod2,
                           C::txtCellSize, C::txtXReg, C::txtYReg, C::txtOutDataset, C::cmdGetOutDataset,
                           C::cmdOK, C::cmdCancel, C::cmdHelp, C::cmdBatch, C::ctlBatch1};
constexpr std::pair<C, C> kBuddies[] = {{C::lblInDataset, C::txtInDataset}, {C::lblPrjFile, C::txtPrjFile},
                                        {C::lblCellsize, C::txtCellSize},   {C::lblXReg, C::txtXReg},
                                        {C::lblYReg, C::txtYReg},           {C::lblOutDataset, C::txtOutDataset}};

QString Q(const std::string& text) { return QString::fromStdString(text); }

QPushButton* NewButton(const DesignedWidget& design, QWidget* parent) {
    auto* button = new QPushButton(design.caption, parent);
    // Enter belongs to the controller: no button may take it as the default.
    button->setAutoDefault(false);
    if (design.kind == Kind::BrowseButton) {
        button->setIcon(zandrel::QtPictureLibrary::IconById(zandrel::kBrowseButtonPicture));
    }
    return button;
}

QWidget* NewWidget(const DesignedWidget& design, QWidget* parent) {
    switch (design.kind) {
        case Kind::Container: return new QWidget(parent);
        case Kind::Label: return new QLabel(design.caption, parent);
        case Kind::TextBox: {
            // Qt's text drop would change a field behind its checks' back:
            // only the input field takes drops, and the controller decides.
            auto* box = new QLineEdit(parent);
            box->setAcceptDrops(design.id == C::txtInDataset);
            return box;
        }
        case Kind::BrowseButton:
        case Kind::Button: return NewButton(design, parent);
        case Kind::Option: return new QRadioButton(design.caption, parent);
        case Kind::GroupFrame: return new QGroupBox(design.caption, parent);
        case Kind::Picture: return new QLabel(parent);
        case Kind::Grid: break;
    }
    // The batch grid control reports to the grid it shows, not to the
    // window; its captions are the grid's own business.
    auto* grid = new CtlBatch(parent);
    grid->hide();
    return grid;
}

// Controls that draw a caption in their own width.
bool HasCaption(Kind kind) {
    return kind == Kind::Label || kind == Kind::Option || kind == Kind::GroupFrame || kind == Kind::Button;
}

QString CaptionOf(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text().trimmed();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&widget)) return frame->title();
    return {};
}

// The width the control leaves its caption: an option button's indicator
// and a push button's margins take theirs first.
int CaptionRoom(const QWidget& widget) {
    const QStyle* style = widget.style();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->contentsRect().width() - 2 * label->margin();
    }
    if (qobject_cast<const QRadioButton*>(&widget) != nullptr) {
        return widget.width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &widget) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &widget);
    }
    if (qobject_cast<const QPushButton*>(&widget) != nullptr) {
        return widget.width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &widget);
    }
    return widget.width();
}

int CaptionWidth(const QWidget& widget, const QFont& font) {
    return QFontMetrics(font, &widget).size(Qt::TextShowMnemonic, CaptionOf(widget)).width();
}

// The chosen font when the caption fits in it; otherwise the same face
// narrower, then smaller, until it fits. The layout numbers were drawn for
// a narrow face; some locales' fonts, or the faces standing in for them, are
// wider, and a caption must never lose its last letters.
QFont FittingFont(const QWidget& widget, QFont font) {
    constexpr double kSmallestPointSize = 6;
    const int room = CaptionRoom(widget);
    for (const int narrower : {QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
        if (CaptionWidth(widget, font) <= room) return font;
        const int stretch = font.stretch() == QFont::AnyStretch ? QFont::Unstretched : font.stretch();
        if (stretch > narrower) font.setStretch(narrower);
    }
    while (CaptionWidth(widget, font) > room && font.pointSizeF() - 0.5 >= kSmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    return font;
}

// Controls whose keys, focus and mouse the controller hears of.
bool IsReporting(Kind kind) {
    return kind == Kind::TextBox || kind == Kind::BrowseButton || kind == Kind::Button || kind == Kind::Option ||
           kind == Kind::Picture;
}

}  // namespace

FrmQuarnet::FrmQuarnet(const RegistryAccess& registry, QWidget* parent)
    : DesignedForm("frmQuarnet", kFormTextId, "Project (coverages, grids)",
                   Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint, parent),
      registry_(registry),
      arrowPicture_(zandrel::kSingleArrowPicture) {
    CreateControls();
    KeepCaptionFonts();
    // The design's first state raises no events: nothing is connected yet.
    // The grid option boxes start with "<optional>".
    const QString optional = Q(UnsetOptionText());
    for (C id : {C::txtCellSize, C::txtXReg, C::txtYReg}) qobject_cast<QLineEdit*>(Widget(id))->setText(optional);
    Option(0)->setChecked(true);
    UpdateOptionStops();
    SetTabOrder(kTabOrder);
    SetBuddies();
    ConnectControls();
    ApplyLayout(DialogLayout());
}

void FrmQuarnet::CreateControls() {
    for (const DesignedWidget& design : kWidgets) {
        QWidget* widget = NewWidget(design, Widget(ContainerOf(design.id)));
        AddControl(design.id, widget, design.textId, IsReporting(design.kind));
    }
    // The arrow lies over the right end of the Batch button.
    Widget(C::picArrow)->raise();
}

// The fonts the design or the locale gave the captions, which fitting a
// caption starts from each time.
void FrmQuarnet::KeepCaptionFonts() {
    for (const DesignedWidget& design : kWidgets) {
        if (HasCaption(design.kind)) captionFonts_[Index(design.id)] = Widget(design.id)->font();
    }
}

void FrmQuarnet::FitCaptions() {
    for (const DesignedWidget& design : kWidgets) {
        if (HasCaption(design.kind)) FitCaption(design.id);
    }
}

// A font is set only where the caption needs another than the one it has,
// so that captions that fit keep theirs as they are.
void FrmQuarnet::FitCaption(ControlId control) {
    QWidget* widget = Widget(control);
    const QFont fitting = FittingFont(*widget, captionFonts_[Index(control)]);
    if (fitting != widget->font()) widget->setFont(fitting);
}

void FrmQuarnet::ConnectControls() {
    for (C id : kTextBoxes) {
        auto* box = qobject_cast<QLineEdit*>(Widget(id));
        connect(box, &QLineEdit::textChanged, this, [this, id] { ReportTextChanged(id); });
    }
    for (C id : kButtons) {
        connect(qobject_cast<QPushButton*>(Widget(id)), &QPushButton::clicked, this, [this, id] {
            if (events_ != nullptr) events_->OnClick(id);
        });
    }
    for (int index = 0; index < 3; ++index) {
        connect(Option(index), &QRadioButton::toggled, this, [this] { UpdateOptionStops(); });
        connect(Option(index), &QRadioButton::clicked, this, [this, index] {
            if (events_ != nullptr) events_->OnOptionClick(index);
        });
    }
}

void FrmQuarnet::SetBuddies() {
    for (const auto& [label, box] : kBuddies) qobject_cast<QLabel*>(Widget(label))->setBuddy(Widget(box));
}

QRadioButton* FrmQuarnet::Option(int index) const { return qobject_cast<QRadioButton*>(Widget(kOptions[index])); }

// The option buttons are one Tab stop, the selected one, as one group of the
// design; the arrow keys move among them. The resampling label's mnemonic
// goes to the same button.
void FrmQuarnet::UpdateOptionStops() {
    const int selected = std::max(SelectedOption(), 0);
    for (int index = 0; index < 3; ++index) {
        Option(index)->setFocusPolicy(index == selected ? Qt::StrongFocus : Qt::ClickFocus);
    }
    qobject_cast<QLabel*>(Widget(C::lblResampling))->setBuddy(Option(selected));
}

std::string FrmQuarnet::Text(ControlId control) const {
    const QWidget* widget = Widget(control);
    if (widget == this) return Caption();
    if (const auto* box = qobject_cast<const QLineEdit*>(widget)) return box->text().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text().toStdString();
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) return frame->title().toStdString();
    return {};
}

void FrmQuarnet::SetText(ControlId control, const std::string& text) {
    QWidget* widget = Widget(control);
    if (widget == this) {
        setWindowTitle(Q(text));
    } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        // The design's text box reports every setting of its text, even of the text it has.
        if (box->text() == Q(text)) ReportTextChanged(control);
        else box->setText(Q(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(Q(text));
        FitCaption(control);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(Q(text));
        FitCaption(control);
    } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        frame->setTitle(Q(text));
        FitCaption(control);
    }
}

void FrmQuarnet::SetEnabled(ControlId control, bool enabled) { Widget(control)->setEnabled(enabled); }

// The control's own state, as SetEnabled left it, whatever its container's.
bool FrmQuarnet::IsEnabled(ControlId control) const { return !Widget(control)->testAttribute(Qt::WA_ForceDisabled); }

bool FrmQuarnet::IsVisible(ControlId control) const { return Widget(control)->isVisible(); }

void FrmQuarnet::SetVisible(ControlId control, bool visible) { Widget(control)->setVisible(visible); }

void FrmQuarnet::SetFocus(ControlId control) {
    if (control == C::frmQuarnet) {
        // The dialog itself: its window comes to the front, as after a drop
        // from another program.
        raise();
        activateWindow();
        return;
    }
    QWidget* widget = Widget(control);
    pendingFocus_ = isActiveWindow() ? nullptr : widget;
    widget->setFocus(Qt::OtherFocusReason);
}

void FrmQuarnet::SelectAllText(ControlId control) {
    if (auto* box = qobject_cast<QLineEdit*>(Widget(control))) box->selectAll();
}

int FrmQuarnet::SelectedOption() const {
    for (int index = 0; index < 3; ++index) {
        if (Option(index)->isChecked()) return index;
    }
    return -1;
}

void FrmQuarnet::SelectOption(int index) {
    if (index < 0 || index > 2) return;
    Option(index)->setChecked(true);
    if (events_ != nullptr) events_->OnOptionClick(index);
}

void FrmQuarnet::SetTopmost(bool topmost) { SetWindowTopmost(*this, topmost); }

void FrmQuarnet::ApplyLayout(const DialogLayout& layout) {
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const auto id = static_cast<ControlId>(i);
        if (id != C::frmQuarnet) Widget(id)->setGeometry(PixelRect(layout.Rect(id)));
    }
    FitCaptions();
    DrawArrow();
    const TwipsRect& form = layout.Rect(C::frmQuarnet);
    layoutWidth_ = form.width;
    layoutHeight_ = form.height;
    resize(TwipsToPixels(form.width, this), TwipsToPixels(form.height, this));
}

// The arrow at the picture's top left, on a clear picture so that the button
// beneath shows through.
void FrmQuarnet::DrawArrow() {
    auto* picture = qobject_cast<QLabel*>(Widget(C::picArrow));
    if (picture->width() <= 0 || picture->height() <= 0) return;
    QPixmap clear(picture->size());
    clear.fill(Qt::transparent);
    picture->setPixmap(clear);
    DrawTransparentPicture(picture, zandrel::QtPictureLibrary::Draw(arrowPicture_), 0, 0, kArrowTransparentColour);
}

void FrmQuarnet::SetPicture(ControlId control, std::int32_t pictureId) {
    if (control != C::picArrow) return;
    arrowPicture_ = pictureId;
    DrawArrow();
}

void FrmQuarnet::ShowBatchGrid(BatchGridModel& grid) { static_cast<CtlBatch*>(Widget(C::ctlBatch1))->SetGrid(grid); }

void FrmQuarnet::Localize() {
    LocalizeForm(*this);
    FitCaptions();
}

void FrmQuarnet::ApplyLocaleFont() {
    quarnet::ApplyLocaleFont(*this, registry_, LocaleFonts::UserDefaultLocaleId());
    KeepCaptionFonts();
    FitCaptions();
}

// A tool window of the host's: it stays above the window it was opened from
// (so that datasets can be dragged from the catalog onto it), without taking
// that window's place on the screen.
void FrmQuarnet::StayAboveTheHost() {
    QWidget* host = QApplication::activeWindow();
    if (parentWidget() != nullptr || host == nullptr || host == this) return;
    winId();  // the native window the transient relation is set on
    if (windowHandle() != nullptr && host->windowHandle() != nullptr) {
        windowHandle()->setTransientParent(host->windowHandle());
    }
}

void FrmQuarnet::ShowWindow(std::int32_t modality) {
    StayAboveTheHost();
    DesignedForm::ShowWindow(modality);
}

// The window becomes active again when one of the tool's own message boxes
// closes; that is the same visit of the user's, so it is no activation and
// the focus stays where the message left it. Only a return from another
// window (or the tool's other windows) activates the dialog.
bool FrmQuarnet::IsOwnWindow(const QWidget* modal) const { return qobject_cast<const QMessageBox*>(modal) != nullptr; }

bool FrmQuarnet::ReportEvent(ControlId id, QWidget& widget, QEvent& event) {
    switch (event.type()) {
        case QEvent::FocusIn: ReportFocus(id, widget, static_cast<QFocusEvent&>(event).reason()); break;
        case QEvent::FocusOut: ReportLeave(id, static_cast<QFocusEvent&>(event).reason()); break;
        case QEvent::DragEnter:
        case QEvent::DragMove: return ReportDragOver(id, static_cast<QDragMoveEvent&>(event));
        case QEvent::Drop: return ReportDrop(id, static_cast<QDropEvent&>(event));
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent&>(event).button() == Qt::RightButton) events_->OnRightButtonDown(id);
            break;
        case QEvent::MouseButtonRelease: {
            const auto& mouse = static_cast<QMouseEvent&>(event);
            const bool inside = widget.rect().contains(mouse.position().toPoint());
            if (id == C::picArrow && mouse.button() == Qt::LeftButton && inside) events_->OnClick(id);
            if (mouse.button() == Qt::MiddleButton && qobject_cast<QLineEdit*>(&widget) != nullptr) ReportPaste(id);
            break;
        }
        default: break;
    }
    return false;
}

// The window becoming active again gives the focus back to its control;
// that is no move of the focus, unless it is the one SetFocus asked for.
void FrmQuarnet::ReportFocus(ControlId control, QWidget& widget, Qt::FocusReason reason) {
    const bool returning = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (returning && &widget != pendingFocus_) return;
    pendingFocus_ = nullptr;
    events_->OnFocusReceived(control);
}

// The focus moving on within the window; losing it with the window is no
// leaving of the field.
void FrmQuarnet::ReportLeave(ControlId control, Qt::FocusReason reason) {
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) events_->OnLeave(control);
}

// A drag over a field is the controller's to accept; the field's own text
// drop never runs.
bool FrmQuarnet::ReportDragOver(ControlId control, QDragMoveEvent& event) {
    if (event.mimeData() != nullptr && events_->OnDragOver(control, QtDropData(*event.mimeData()))) {
        event.acceptProposedAction();
    } else {
        event.ignore();
    }
    return true;
}

bool FrmQuarnet::ReportDrop(ControlId control, QDropEvent& event) {
    if (event.mimeData() == nullptr) return true;
    event.setDropAction(Qt::CopyAction);
    event.accept();
    events_->OnDrop(control, QtDropData(*event.mimeData()));
    return true;
}

// The X11 middle-button paste is a paste as Ctrl+V is, and marks the field
// as edited the same way.
void FrmQuarnet::ReportPaste(ControlId control) {
    constexpr int kCtrl = 2;
    constexpr int kCtrlV = 22;  // the character Ctrl+V types
    events_->OnKeyDown(control, DesignKeyCode(Qt::Key_V), kCtrl);
    events_->OnKeyPress(control, kCtrlV);
}

void FrmQuarnet::ReportTextChanged(ControlId control) {
    if (events_ != nullptr) events_->OnTextChanged(control);
}

void FrmQuarnet::resizeEvent(QResizeEvent* event) {
    DesignedForm::resizeEvent(event);
    if (events_ == nullptr) return;
    events_->OnResize(SideInTwips(width(), layoutWidth_), SideInTwips(height(), layoutHeight_));
}

// A side the window has from the layout is the layout's own twips: the
// pixels they round to must not read as a resize of the user's, which would
// refit the panel or take the hidden batch grid's height away.
float FrmQuarnet::SideInTwips(int pixels, float layoutTwips) const {
    return IsWindowSideOf(pixels, layoutTwips, this) ? layoutTwips : float(PixelsToTwips(pixels, this));
}

}  // namespace quarnet
