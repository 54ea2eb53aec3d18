#pragma once
// frmFileExists: the modal question whether a batch script save appends to
// the existing file or overwrites it. Its answer is SaveOperation: 0 append
// (chosen when it opens), 1 overwrite, 2 cancel; OK and the close box keep
// the option chosen. Help does nothing.

#include <QDialog>

#include "batch/SaveOperationChoice.h"

class QRadioButton;

namespace quarnet {

class RegistryAccess;
class ToolSettings;

class FrmFileExists final : public QDialog {
public:
    FrmFileExists(const RegistryAccess& registry, const ToolSettings& settings, QWidget* parent = nullptr);

    // The writer's captions of the two options, which name the file.
    void SetOptionCaptions(const std::string& appendCaption, const std::string& overwriteCaption);
    int SaveOperation() const { return choice_.SaveOperation(); }

protected:
    // Escape cancels, as the Cancel button does; the close box keeps the choice.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();

    SaveOperationChoice choice_;
    QRadioButton* append_ = nullptr;
    QRadioButton* overwrite_ = nullptr;
};

}  // namespace quarnet
