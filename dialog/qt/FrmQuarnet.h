#pragma once
// The main dialog's window. It holds the controls of the form's design at the
// places the layout gives, carries out what the controller asks and reports
// every user action to it; it decides nothing about the dialog itself.
//
// Controls are named as in the design ("txtInDataset", "optResamplingMethod0"),
// keep the id of their text in the "tag" property and their help topic in
// "helpContextId". All controls sit at absolute places, as designed.

#include <QDialog>
#include <QFont>
#include <array>

#include "dialog/QuarnetDialogView.h"
#include "ui/qt/QtWindowPlacement.h"

class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QRadioButton;

namespace quarnet {

class QuarnetDialogEvents;
class RegistryAccess;

class FrmQuarnet final : public QDialog, public QuarnetDialogView {
public:
    // The window as designed, with English captions until Localize; it
    // reports nothing until SetEvents.
    explicit FrmQuarnet(const RegistryAccess& registry, QWidget* parent = nullptr);

    // Where the user's actions go; nullptr drops them.
    void SetEvents(QuarnetDialogEvents* events) { events_ = events; }
    // The widget of a control; the window itself for frmQuarnet.
    QWidget* Widget(ControlId control) const { return widgets_[Index(control)]; }

    std::string Text(ControlId control) const override;
    void SetText(ControlId control, const std::string& text) override;
    void SetEnabled(ControlId control, bool enabled) override;
    bool IsEnabled(ControlId control) const override;
    bool IsVisible(ControlId control) const override;
    void SetVisible(ControlId control, bool visible) override;
    void SetFocus(ControlId control) override;
    void SetToolTip(ControlId control, const std::string& text) override;
    void SelectAllText(ControlId control) override;
    void SetPicture(ControlId control, std::int32_t pictureId) override;
    void ShowBatchGrid(BatchGridModel& grid) override;

    int SelectedOption() const override;
    void SelectOption(int index) override;

    std::string Caption() const override;
    WindowPlacement& Placement() override { return placement_; }
    void SetTopmost(bool topmost) override;
    void ApplyLayout(const DialogLayout& layout) override;
    void Localize() override;
    void ApplyLocaleFont() override;

    void ShowWindow(std::int32_t modality) override;
    void CloseWindow() override;

    // Escape: the Cancel button answers it.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr std::size_t Index(ControlId id) { return static_cast<std::size_t>(id); }

    void SetDesignFont();
    void CreateControls();
    void KeepCaptionFonts();
    void FitCaptions();
    void FitCaption(ControlId control);
    void ConnectControls();
    void SetTabOrder();
    void SetBuddies();
    QRadioButton* Option(int index) const;
    void UpdateOptionStops();
    QRect PixelRect(const TwipsRect& rect) const;
    float SideInTwips(int pixels, float layoutTwips) const;
    void DrawArrow();
    void StayAboveTheHost();

    bool ReportKey(ControlId control, QWidget& widget, const QKeyEvent& key);
    void ReportFocus(ControlId control, QWidget& widget, Qt::FocusReason reason);
    void ReportTextChanged(ControlId control);
    void ReportPaste(ControlId control);
    void ReportLeave(ControlId control, Qt::FocusReason reason);
    bool ReportDragOver(ControlId control, QDragMoveEvent& event);
    bool ReportDrop(ControlId control, QDropEvent& event);

    const RegistryAccess& registry_;
    QuarnetDialogEvents* events_ = nullptr;
    std::array<QWidget*, kControlCount> widgets_{};
    // Of the controls with captions: the font the design or the locale chose.
    std::array<QFont, kControlCount> captionFonts_{};
    QtWindowPlacement placement_{*this};
    // Set by SetFocus while the window is not active: its focus arrives
    // when the window becomes active again, and still counts.
    QWidget* pendingFocus_ = nullptr;
    bool closing_ = false;
    // The window lost its activation to one of the tool's message boxes.
    bool leftForMessageBox_ = false;
    // The picture the arrow shows: single mode's at first.
    std::int32_t arrowPicture_;
    // The inside size the layout last gave the window, in twips.
    float layoutWidth_ = 0;
    float layoutHeight_ = 0;
};

}  // namespace quarnet
