#pragma once
// The projection file builder's window. It holds the controls of the form's
// design at their places, carries out what the controller asks and reports
// every user action to it; it decides nothing about the builder itself.
//
// Controls are named as in the design ("lstCommands", "rtbFile"), keep the
// id of their text in the "tag" property and their help topic in
// "helpContextId". The form has a fixed size.

#include <QDialog>
#include <array>

#include "ui/qt/QtWindowPlacement.h"
#include "projection/builder/PrjBuilderView.h"

class QListWidget;
class QPlainTextEdit;

namespace quarnet {

class PrjBuilderEvents;
class RegistryAccess;

class FrmPrjBuilder final : public QDialog, public PrjBuilderView {
public:
    // The window as designed, with English captions until Localize; it
    // reports nothing until SetEvents.
    explicit FrmPrjBuilder(const RegistryAccess& registry, QWidget* parent = nullptr);

    // Where the user's actions go; nullptr drops them.
    void SetEvents(PrjBuilderEvents* events) { events_ = events; }
    // The widget of a control; the window itself for frmPrjBuilder.
    QWidget* Widget(PrjBuilderControl control) const { return widgets_[Index(control)]; }

    std::string Text(PrjBuilderControl control) const override;
    void SetText(PrjBuilderControl control, const std::string& text) override;
    void SetToolTip(PrjBuilderControl control, const std::string& text) override;
    void SetPicture(PrjBuilderControl control, std::int32_t pictureId) override;
    void SetFocus(PrjBuilderControl control) override;

    void AddListItem(const std::string& text) override;
    int ListCount() const override;
    std::string ListItem(int index) const override;
    int ListIndex() const override;
    void SetListIndex(int index) override;

    std::size_t CaretPosition() const override;
    void SetCaretPosition(std::size_t position) override;

    std::string Caption() const override;
    WindowPlacement& Placement() override { return placement_; }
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
    void closeEvent(QCloseEvent* event) override;

private:
    static constexpr std::size_t Index(PrjBuilderControl id) { return static_cast<std::size_t>(id); }

    void SetDesignFont();
    void CreateControls();
    void ConnectControls();
    void SetTabOrder();
    void PlaceControls();
    QRect PixelRect(const PrjBuilderRect& rect) const;
    QListWidget* List() const;
    QPlainTextEdit* Content() const;
    bool ReportKey(PrjBuilderControl control, const QKeyEvent& key);

    const RegistryAccess& registry_;
    PrjBuilderEvents* events_ = nullptr;
    std::array<QWidget*, kPrjBuilderControlCount> widgets_{};
    QtWindowPlacement placement_{*this};
    bool closing_ = false;
    // The window lost its activation to one of the builder's own boxes or dialogs.
    bool leftForOwnDialog_ = false;
};

}  // namespace quarnet
