#pragma once
// The tool's window until the projection dialog takes its place: it carries
// the dialog's caption and icon, lists the datasets it was opened with, and
// keeps the running flag of the host process as the dialog does.

#include <memory>
#include <string>
#include <vector>

#include "plugin/ToolDialog.h"

class QDialog;
class QLabel;

namespace zandrel {
class QtPictureLibrary;
}

namespace quarnet {

class ToolSettings;

class PlaceholderDialog final : public ToolDialog {
public:
    PlaceholderDialog(const ToolSettings& settings, zandrel::QtPictureLibrary& pictures);
    ~PlaceholderDialog() override;

    void Load() override;
    void VelInit(std::shared_ptr<vel::VelAutomationServer> engine) override;
    void PrePopulate(const zandrel::ToolInput& inputData) override;
    void Show(std::int32_t modality) override;

    QDialog* Window() const { return window_.get(); }

private:
    void Unload();

    const ToolSettings& settings_;
    zandrel::QtPictureLibrary& pictures_;
    std::unique_ptr<QDialog> window_;
    QLabel* inputs_ = nullptr;
    std::shared_ptr<vel::VelAutomationServer> engine_;
    bool loaded_ = false;
};

}  // namespace quarnet
