#pragma once
// The output-messages window: the engine's lines of the last run in a text
// box, OK to close, and a pop-up Edit menu whose Copy puts the selected text
// on the clipboard.

#include <QDialog>

#include "execution/OutputView.h"

class QLabel;
class QMenu;
class QPushButton;
class QTextEdit;

namespace quarnet {

class RegistryAccess;
class ToolSettings;

class FrmOutInfo final : public QDialog, public OutputView {
public:
    // Layout values of the window (twips), from the host family's layout-value library.
    static constexpr double kWindowWidth = 6450, kWindowHeight = 4620;
    static constexpr double kOkLeft = 5205, kOkWidth = 1095;
    static constexpr double kTextLeft = 60, kTextWidth = 6210;
    static constexpr double kLabelLeft = 60, kLabelWidth = 4000;

    FrmOutInfo(const ToolSettings& settings, const RegistryAccess& registry, QWidget* parent = nullptr);

    void ShowModal(const std::string& outputText) override;
    void SetOutputText(const std::string& outputText);
    QString OutputText() const;
    // The Copy item of the Edit menu.
    void CopySelection();
    QMenu* EditMenu() const { return mnuEdit_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* label1_;
    QTextEdit* rtbErrors_;
    QPushButton* cmdOK_;
    QMenu* mnuEdit_;
};

}  // namespace quarnet
