#pragma once
// The file-exists prompt on the screen.

#include <QWidget>

#include "batch/FileExistsPrompt.h"

namespace quarnet {

class RegistryAccess;
class ToolSettings;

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
