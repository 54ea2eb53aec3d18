#pragma once
// The tool's dialog as the tool class opens it: the controller of the main
// dialog on its window, with the progress and output windows and the common
// error reporter of a run.

#include <memory>

#include "dialog/QuarnetDialog.h"
#include "dialog/qt/FrmQuarnet.h"
#include "batch/qt/QtFileExistsPrompt.h"
#include "execution/ProgressWindow.h"
#include "execution/RunResultReporter.h"
#include "execution/ToolErrorReporter.h"
#include "execution/qt/FrmOutInfo.h"
#include "execution/qt/FrmProcessing.h"
#include "plugin/ToolDialog.h"
#include "projection/builder/qt/ProjectionFileBuilderWindow.h"
#include "ui/qt/HostDatasetBrowser.h"
#include "ui/qt/QtFileDialogs.h"
#include "ui/qt/QtMousePointer.h"

namespace quarnet {

class ToolLibraryServices;

class ProjectDialogWindow final : public ToolDialog {
public:
    explicit ProjectDialogWindow(ToolLibraryServices& services);
    ~ProjectDialogWindow() override;

    void Load() override { dialog_.Load(); }
    void VelInit(std::shared_ptr<vel::VelAutomationServer> engine) override { dialog_.VelInit(std::move(engine)); }
    void PrePopulate(const zandrel::ToolInput& inputData) override { dialog_.PrePopulate(inputData); }
    void Show(std::int32_t modality) override { dialog_.Show(modality); }

private:
    DialogServices Services(ToolLibraryServices& services);

    QtMousePointer pointer_;
    FrmQuarnet window_;
    FrmProcessing processingWindow_;
    FrmOutInfo outputWindow_;
    ProgressWindow progress_;
    RunResultReporter results_;
    ToolErrorReporter reporter_;
    QtFileDialogs files_{&window_};
    HostNameFilter nameFilter_;
    ProjectionFileBuilderWindow builder_;
    QtFileExistsPrompt fileExists_;
    QuarnetDialog dialog_;
};

}  // namespace quarnet
