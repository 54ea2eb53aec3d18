#pragma once
// What the tool's designed forms have in common: a dialog that holds the
// controls of its design by their ids, places them in twips, reports their
// keys, its activation and its close box to the form's controller, and
// closes only when the controller asks. Each form adds its own controls and
// what only it reports.
//
// View is what the controller asks of the window, Control the enum of the
// design's controls (the form itself is 0, Cancel is cmdCancel) and Events
// what the window reports to the controller. The design gives ControlName,
// ContainerOf and HelpContextOf for its controls.

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/host/qt/QtPictureLibrary.h"
#include "ui/qt/DesignKeys.h"
#include "ui/qt/QtWindowPlacement.h"
#include "ui/qt/Twips.h"

namespace quarnet {

// The designs' widths were drawn for a narrow face of this size.
inline constexpr int kDesignPointSize = 8;

// A controller that hears of every key going down, before what it types.
template <typename Events, typename Control>
concept HearsKeyDowns = requires(Events& events, Control control) { events.OnKeyDown(control, 0, 0); };

template <typename View, typename Control, std::size_t kCount, typename Events>
class DesignedForm : public QDialog, public View {
public:
    // Where the user's actions go; nullptr drops them.
    void SetEvents(Events* events) { events_ = events; }
    // The widget of a control; the window itself for the form.
    QWidget* Widget(Control control) const { return widgets_[Index(control)]; }

    void SetToolTip(Control control, const std::string& text) override {
        Widget(control)->setToolTip(QString::fromStdString(text));
    }
    std::string Caption() const override { return windowTitle().toStdString(); }
    WindowPlacement& Placement() override { return placement_; }
    void ShowWindow(std::int32_t modality) override;
    void CloseWindow() override;

    // Escape: the Cancel button answers it.
    void reject() override;

protected:
    // The form as designed: its name, the id of its caption's text and its
    // English caption until it is localized.
    DesignedForm(const char* name, int textId, const char* caption, Qt::WindowFlags flags, QWidget* parent);

    static constexpr std::size_t Index(Control id) { return static_cast<std::size_t>(id); }

    // A control of the design, in its place of the table. The controller
    // hears of the keys of a reporting control (and of what ReportEvent takes).
    void AddControl(Control id, QWidget* widget, int textId, bool reporting);
    void SetTabOrder(std::span<const Control> order);
    // Edges are converted, not sizes, so that controls that touch in twips
    // touch in pixels.
    template <typename TwipsRectangle>
    QRect PixelRect(const TwipsRectangle& rect) const;

    // Whether the window that took the activation away (the active modal
    // widget, or nullptr) is one of the form's own boxes or dialogs: coming
    // back from it is the same visit of the user's, and no activation.
    virtual bool IsOwnWindow(const QWidget* modal) const = 0;
    // An event of a reporting control other than a key press, when there is
    // a controller; true when the control must not see it.
    virtual bool ReportEvent(Control control, QWidget& widget, QEvent& event);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    Events* events_ = nullptr;

private:
    void SetDesignFont();
    std::optional<Control> ControlOf(const QWidget* widget) const;
    bool ReportKey(Control control, QWidget& widget, const QKeyEvent& key);

    std::array<QWidget*, kCount> widgets_{};
    QtWindowPlacement placement_{*this};
    bool closing_ = false;
    // The window lost its activation to one of the form's own windows.
    bool leftForOwnWindow_ = false;
};

template <typename View, typename Control, std::size_t kCount, typename Events>
DesignedForm<View, Control, kCount, Events>::DesignedForm(const char* name, int textId, const char* caption,
                                                          Qt::WindowFlags flags, QWidget* parent)
    : QDialog(parent, flags) {
    setObjectName(name);
    setProperty("tag", textId);
    setWindowTitle(caption);
    setWindowIcon(zandrel::QtPictureLibrary::IconById(zandrel::kDialogIcon));
    SetDesignFont();
    widgets_[0] = this;
}

// The system's sans at the design's size, semi-condensed, keeps every
// caption inside its control.
template <typename View, typename Control, std::size_t kCount, typename Events>
void DesignedForm<View, Control, kCount, Events>::SetDesignFont() {
    QFont design = font();
    design.setPointSize(kDesignPointSize);
    design.setStretch(QFont::SemiCondensed);
    setFont(design);
}

// "optResamplingMethod(0)" is the object "optResamplingMethod0".
template <typename View, typename Control, std::size_t kCount, typename Events>
void DesignedForm<View, Control, kCount, Events>::AddControl(Control id, QWidget* widget, int textId, bool reporting) {
    widget->setObjectName(QString(ControlName(id)).remove('(').remove(')'));
    if (textId != 0) widget->setProperty("tag", textId);
    if (const std::int32_t topic = HelpContextOf(id); topic != 0) widget->setProperty("helpContextId", topic);
    if (reporting) widget->installEventFilter(this);
    widgets_[Index(id)] = widget;
}

template <typename View, typename Control, std::size_t kCount, typename Events>
void DesignedForm<View, Control, kCount, Events>::SetTabOrder(std::span<const Control> order) {
    for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(Widget(order[i]), Widget(order[i + 1]));
}

template <typename View, typename Control, std::size_t kCount, typename Events>
template <typename TwipsRectangle>
QRect DesignedForm<View, Control, kCount, Events>::PixelRect(const TwipsRectangle& rect) const {
    const int left = TwipsToPixels(rect.left, this);
    const int top = TwipsToPixels(rect.top, this);
    return {left, top, TwipsToPixels(double(rect.left) + rect.width, this) - left,
            TwipsToPixels(double(rect.top) + rect.height, this) - top};
}

template <typename View, typename Control, std::size_t kCount, typename Events>
void DesignedForm<View, Control, kCount, Events>::ShowWindow(std::int32_t modality) {
    if (modality == 1) {
        exec();
        return;
    }
    show();
    raise();
    activateWindow();
}

template <typename View, typename Control, std::size_t kCount, typename Events>
void DesignedForm<View, Control, kCount, Events>::CloseWindow() {
    closing_ = true;
    close();
    closing_ = false;
}

template <typename View, typename Control, std::size_t kCount, typename Events>
void DesignedForm<View, Control, kCount, Events>::reject() {
    if (events_ != nullptr) events_->OnClick(Control::cmdCancel);
}

// The close box asks the controller, which closes through CloseWindow.
template <typename View, typename Control, std::size_t kCount, typename Events>
void DesignedForm<View, Control, kCount, Events>::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    event->ignore();
    if (events_ != nullptr) events_->OnCloseRequested();
}

// Only showing the window or a return from another window activates it.
template <typename View, typename Control, std::size_t kCount, typename Events>
bool DesignedForm<View, Control, kCount, Events>::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowDeactivate) {
        leftForOwnWindow_ = IsOwnWindow(QApplication::activeModalWidget());
    } else if (event->type() == QEvent::WindowActivate) {
        const bool backFromOwnWindow = std::exchange(leftForOwnWindow_, false);
        if (!backFromOwnWindow && events_ != nullptr) events_->OnActivate();
    }
    return handled;
}

// F1 where no reporting control has the focus: help on the control that has
// it, or on the form.
template <typename View, typename Control, std::size_t kCount, typename Events>
void DesignedForm<View, Control, kCount, Events>::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1 || events_ == nullptr) return QDialog::keyPressEvent(event);
    events_->OnHelpKey(ControlOf(focusWidget()).value_or(Control{}));  // the form is control 0
}

template <typename View, typename Control, std::size_t kCount, typename Events>
bool DesignedForm<View, Control, kCount, Events>::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const std::optional<Control> control = ControlOf(widget);
    if (widget == nullptr || !control || events_ == nullptr) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) return ReportKey(*control, *widget, *static_cast<QKeyEvent*>(event));
    return ReportEvent(*control, *widget, *event);
}

template <typename View, typename Control, std::size_t kCount, typename Events>
bool DesignedForm<View, Control, kCount, Events>::ReportEvent(Control, QWidget& widget, QEvent& event) {
    return QDialog::eventFilter(&widget, &event);
}

template <typename View, typename Control, std::size_t kCount, typename Events>
std::optional<Control> DesignedForm<View, Control, kCount, Events>::ControlOf(const QWidget* widget) const {
    if (widget == nullptr) return std::nullopt;
    const auto found = std::find(widgets_.begin(), widgets_.end(), widget);
    if (found == widgets_.end()) return std::nullopt;
    return static_cast<Control>(found - widgets_.begin());
}

// True when the key is swallowed. Tab and Escape raise no key events: Tab
// moves the focus, Escape reaches the dialog as Cancel. F1 asks for help on
// the control, which never sees it.
template <typename View, typename Control, std::size_t kCount, typename Events>
bool DesignedForm<View, Control, kCount, Events>::ReportKey(Control control, QWidget& widget, const QKeyEvent& key) {
    const int qtKey = key.key();
    if (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab || qtKey == Qt::Key_Escape) return false;
    if (qtKey == Qt::Key_F1) {
        events_->OnHelpKey(control);
        return true;
    }
    if constexpr (HearsKeyDowns<Events, Control>) {
        events_->OnKeyDown(control, DesignKeyCode(qtKey), DesignShiftState(key.modifiers()));
    }
    const int character = DesignKeyCharacter(key);
    if (character != 0 && events_->OnKeyPress(control, character)) return true;
    // Enter presses the button that has the focus, none other.
    auto* button = qobject_cast<QPushButton*>(&widget);
    if (button != nullptr && (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)) {
        button->click();
        return true;
    }
    return false;
}

}  // namespace quarnet
