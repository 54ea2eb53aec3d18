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
    // The design height (twips); the rest of the layout comes from the layout values 91 to 97.
    static constexpr double kWindowHeight = 4620;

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
