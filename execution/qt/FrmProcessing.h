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
    // Layout values (twips) from the host family's layout-value library.
    static constexpr double kWindowWidth = 3615, kWindowHeight = 885;
    static constexpr double kBarLeft = 120, kBarWidth = 3375;
    static constexpr double kLabelLeft = 120, kLabelWidth = 3375;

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
