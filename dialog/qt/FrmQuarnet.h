#pragma once
// The main dialog's window. It holds the controls of the form's design at the
// places the layout gives, carries out what the controller asks and reports
// every user action to it; it decides nothing about the dialog itself.
//
// Controls are named as in the design ("txtInDataset", "optResamplingMethod0"),
// keep the id of their text in the "tag" property and their help topic in
// "helpContextId". All controls sit at absolute places, as designed.

#include <QFont>
#include <array>

#include "dialog/QuarnetDialogEvents.h"
#include "dialog/QuarnetDialogView.h"
#include "ui/qt/DesignedForm.h"

class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QRadioButton;

namespace quarnet {

class RegistryAccess;

class FrmQuarnet final : public DesignedForm<QuarnetDialogView, ControlId, kControlCount, QuarnetDialogEvents> {
public:
    // The window as designed, with English captions until Localize; it
    // reports nothing until SetEvents.
    explicit FrmQuarnet(const RegistryAccess& registry, QWidget* parent = nullptr);

    std::string Text(ControlId control) const override;
    void SetText(ControlId control, const std::string& text) override;
    void SetEnabled(ControlId control, bool enabled) override;
    bool IsEnabled(ControlId control) const override;
    bool IsVisible(ControlId control) const override;
    void SetVisible(ControlId control, bool visible) override;
    void SetFocus(ControlId control) override;
    void SelectAllText(ControlId control) override;
    void SetPicture(ControlId control, std::int32_t pictureId) override;
    void ShowBatchGrid(BatchGridModel& grid) override;

    int SelectedOption() const override;
    void SelectOption(int index) override;

    void SetTopmost(bool topmost) override;
    void ApplyLayout(const DialogLayout& layout) override;
    void Localize() override;
    void ApplyLocaleFont() override;

    void ShowWindow(std::int32_t modality) override;

protected:
    bool IsOwnWindow(const QWidget* modal) const override;
    bool ReportEvent(ControlId control, QWidget& widget, QEvent& event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void KeepCaptionFonts();
    void FitCaptions();
    void FitCaption(ControlId control);
    void ConnectControls();
    void SetBuddies();
    QRadioButton* Option(int index) const;
    void UpdateOptionStops();
    float SideInTwips(int pixels, float layoutTwips) const;
    void DrawArrow();
    void StayAboveTheHost();

    void ReportFocus(ControlId control, QWidget& widget, Qt::FocusReason reason);
    void ReportTextChanged(ControlId control);
    void ReportPaste(ControlId control);
    void ReportLeave(ControlId control, Qt::FocusReason reason);
    bool ReportDragOver(ControlId control, QDragMoveEvent& event);
    bool ReportDrop(ControlId control, QDropEvent& event);

    const RegistryAccess& registry_;
    // Of the controls with captions: the font the design or the locale chose.
    std::array<QFont, kControlCount> captionFonts_{};
    // Set by SetFocus while the window is not active: its focus arrives
    // when the window becomes active again, and still counts.
    QWidget* pendingFocus_ = nullptr;
    // The picture the arrow shows: single mode's at first.
    std::int32_t arrowPicture_;
    // The inside size the layout last gave the window, in twips.
    float layoutWidth_ = 0;
    float layoutHeight_ = 0;
};

}  // namespace quarnet
