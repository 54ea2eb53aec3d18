#pragma once
// The progress window: a label and a progress bar, no buttons, above the
// other windows while a run goes on.

#include <QDialog>

#include "execution/ProgressView.h"

class QLabel;
class QProgressBar;

namespace quarnet {

class RegistryAccess;

class FrmProcessing final : public QDialog, public ProgressView {
public:
    // The design height (twips); the rest of the layout comes from the layout values 137 to 141.
    static constexpr double kWindowHeight = 885;

    explicit FrmProcessing(const RegistryAccess& registry, QWidget* parent = nullptr);

    void ShowLabel(const std::string& text) override;
    void SetBarPosition(int percent) override;
    void SetBarVisible(bool visible) override;
    void ShowWithoutBlocking() override;
    void SetTopmost(bool topmost) override;
    bool IsVisible() const override { return isVisible(); }
    void Close() override { close(); }
    void ProcessEvents() override;

    QString Label() const;
    int BarPosition() const;
    bool BarVisible() const;

private:
    QLabel* lblProcessing_;
    QProgressBar* pgbProgress_;
};

}  // namespace quarnet
