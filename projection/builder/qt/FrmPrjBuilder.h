#pragma once
// The projection file builder's window. It holds the controls of the form's
// design at their places, carries out what the controller asks and reports
// every user action to it; it decides nothing about the builder itself.
//
// Controls are named as in the design ("lstCommands", "rtbFile"), keep the
// id of their text in the "tag" property and their help topic in
// "helpContextId". The form has a fixed size.

#include "projection/builder/PrjBuilderEvents.h"
#include "projection/builder/PrjBuilderView.h"
#include "ui/qt/DesignedForm.h"

class QListWidget;
class QPlainTextEdit;

namespace quarnet {

class RegistryAccess;

class FrmPrjBuilder final
    : public DesignedForm<PrjBuilderView, PrjBuilderControl, kPrjBuilderControlCount, PrjBuilderEvents> {
public:
    // The window as designed, with English captions until Localize; it
    // reports nothing until SetEvents.
    explicit FrmPrjBuilder(const RegistryAccess& registry, QWidget* parent = nullptr);

    std::string Text(PrjBuilderControl control) const override;
    void SetText(PrjBuilderControl control, const std::string& text) override;
    void SetPicture(PrjBuilderControl control, std::int32_t pictureId) override;
    void SetFocus(PrjBuilderControl control) override;

    void AddListItem(const std::string& text) override;
    int ListCount() const override;
    std::string ListItem(int index) const override;
    int ListIndex() const override;
    void SetListIndex(int index) override;

    std::size_t CaretPosition() const override;
    void SetCaretPosition(std::size_t position) override;

    void Localize() override;
    void ApplyLocaleFont() override;

protected:
    bool IsOwnWindow(const QWidget* modal) const override;

private:
    void CreateControls();
    void ConnectControls();
    void PlaceControls();
    QListWidget* List() const;
    QPlainTextEdit* Content() const;

    const RegistryAccess& registry_;
};

}  // namespace quarnet
