#pragma once
// The progress window: a label, a progress bar and a Cancel button, above
// the other windows while a run goes on. Escape and the window manager's
// close do nothing: only the run closes it, and only Cancel stops the run.
// While it is shown, the tool's other windows take no input.
// Its frame offers no minimise or maximise (a toolbar window of a fixed size).

#include <QDialog>

#include "execution/ProgressView.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quarnet {

class RegistryAccess;

class FrmProcessing final : public QDialog, public ProgressView {
public:
    // The design height (twips), the Cancel button below the bar; the rest
    // of the layout comes from the layout values 137 to 141.
    static constexpr double kWindowHeight = 1275;

    explicit FrmProcessing(const RegistryAccess& registry, QWidget* parent = nullptr);

    void ShowLabel(const std::string& text) override;
    void SetBarPosition(int percent) override;
    void SetBarVisible(bool visible) override;
    void ShowWithoutBlocking() override;
    void SetTopmost(bool topmost) override;
    bool IsVisible() const override { return isVisible(); }
    void Close() override;
    void ProcessEvents() override;
    void SetEvents(ProgressEvents* events) override { events_ = events; }
    void SetCancelEnabled(bool enabled) override;

    QString Label() const;
    int BarPosition() const;
    bool BarVisible() const;

    // Escape: the run goes on.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UseToolbarFrame();

    QLabel* lblProcessing_;
    QProgressBar* pgbProgress_;
    QPushButton* cmdCancel_;
    ProgressEvents* events_ = nullptr;
};

}  // namespace quarnet
