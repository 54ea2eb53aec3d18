#pragma once
// frmFileExists: the modal question whether a batch script save appends to
// the existing file or overwrites it. Its answer is SaveOperation: 0 append
// (chosen when it opens), 1 overwrite, 2 cancel; OK and the close box keep
// the option chosen. Help does nothing.

#include <QDialog>

#include "batch/FileExistsPrompt.h"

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

// The prompt as the dialog asks it: a new frmFileExists for each question,
// in front of the owner window.
class QtFileExistsPrompt final : public FileExistsPrompt {
public:
    QtFileExistsPrompt(const RegistryAccess& registry, const ToolSettings& settings, QWidget* owner)
        : registry_(registry), settings_(settings), owner_(owner) {}
    int AskSaveOperation(const std::string& appendCaption, const std::string& overwriteCaption) override;

private:
    const RegistryAccess& registry_;
    const ToolSettings& settings_;
    QWidget* owner_;
};

}  // namespace quarnet
