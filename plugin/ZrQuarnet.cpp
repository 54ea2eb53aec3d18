/*
 * Presents the projection tool to the host: its names and texts, whether it can be used now, and
 * what a click does. Enabled reads the catalog selection through the library's hook and keeps the
 * names; OnClick passes those kept names to Execute, so a click works on the selection as Enabled
 * last saw it. Execute opens a dialog unless the tool is already running. Command, ZandrelTool and
 * Find answer from the constants at the top.
 */
#include "plugin/ZrQuarnet.h"

#include "datasets/CatalogNames.h"
#include "datasets/ToolSettings.h"
#include "platform/host/HostCatalog.h"
#include "platform/host/HostHook.h"
#include "platform/host/PictureLibrary.h"
#include "plugin/ToolDialog.h"
#include "ui/MessageBoxService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

// The tool's fixed descriptions.
constexpr const char* kCommandName = "ZDR_Quarnet";
constexpr const char* kCaption = "Quarnet (coverages, grids)";
constexpr const char* kMessage = "Projects coverages and grids using a predefined projection file (prj).";
constexpr const char* kHelpFile = "Quarnet.hlp";
constexpr std::int32_t kHelpContext = 7200000;
constexpr const char* kCategory = "ZDR Data Management Tools";
constexpr const char* kTreeviewLocation = "Data Management Tools\\Projections";
constexpr const char* kVelCommands = "project";
// The resource library holds neither of these texts, so the tool library does.
constexpr const char* kKeywords = "project, projection, reproject, coordinate system, datum, coverage, grid, prj";
constexpr const char* kAlreadyRunning = "Quarnet is already open. Close its window before you start it again.";

// One hook shared by all tool objects of the library. It is null until SetLibraryHook is called,
// and Enabled answers false for as long.
zandrel::HostHook* libraryHook = nullptr;

}  // namespace

// The picture is looked up through the member, since the parameter has been moved from; services_
// must therefore stay declared before picture_.
ZrQuarnet::ZrQuarnet(ToolServices services)
    : services_(std::move(services)), picture_(services_.pictures.PictureById(kToolPictureId)) {}

zandrel::HostHook* ZrQuarnet::LibraryHook() { return libraryHook; }
void ZrQuarnet::SetLibraryHook(zandrel::HostHook* hook) { libraryHook = hook; }

bool ZrQuarnet::Enabled() {
    try {
        HostCatalog* catalog = libraryHook != nullptr ? libraryHook->Catalog() : nullptr;
        if (catalog == nullptr) {
            // Drops the names of an earlier call, so that OnClick does nothing once there is no
            // catalog.
            selectedNames_.clear();
            return false;
        }
        CollectCatalogSelection(*catalog, selectedNames_);
        return AllDatasetsMatchTypes(selectedNames_, kCoverageOrGrid);
    } catch (...) {
        // No exception may leave through this call; any failure to read the selection counts as
        // not enabled.
        return false;
    }
}

void ZrQuarnet::OnClick() {
    if (!selectedNames_.empty()) Execute(zandrel::ToolInput(selectedNames_));
}

void ZrQuarnet::Execute(const std::optional<zandrel::ToolInput>& inputData) {
    // Tested before a new dialog is made, so that the one held in dialog_ is not replaced while
    // its window is in use.
    if (services_.settings.IsToolRunning()) {
        ShowWarning(services_.boxes, kAlreadyRunning);
        return;
    }
    // Held in a member because a modeless Show returns while the window is still open.
    dialog_ = services_.makeDialog();
    dialog_->Load();
    dialog_->VelInit(engine_);
    // Comes after Load and VelInit and before Show, so the datasets are in place when the window
    // appears; without input the dialog starts unfilled.
    if (inputData) dialog_->PrePopulate(*inputData);
    dialog_->Show(modality_);
}

std::string ZrQuarnet::Command::Name() { return kCommandName; }
std::string ZrQuarnet::Command::Caption() { return kCaption; }
std::string ZrQuarnet::Command::Tooltip() { return kCaption; }
std::string ZrQuarnet::Command::Message() { return kMessage; }
std::string ZrQuarnet::Command::HelpFile() { return kHelpFile; }
std::int32_t ZrQuarnet::Command::HelpContextID() { return kHelpContext; }
// 0 stands for no bitmap when the library gave no picture.
std::int32_t ZrQuarnet::Command::Bitmap() { return tool_.picture_ ? tool_.picture_->Handle() : 0; }
std::string ZrQuarnet::Command::Category() { return kCategory; }

// The caption serves as the name here, while Command::Name gives the command name.
std::string ZrQuarnet::ZandrelTool::Name() { return kCaption; }
std::string ZrQuarnet::ZandrelTool::Message() { return kMessage; }
std::string ZrQuarnet::ZandrelTool::HelpFile() { return kHelpFile; }
std::int32_t ZrQuarnet::ZandrelTool::HelpContextID() { return kHelpContext; }
std::string ZrQuarnet::ZandrelTool::TreeviewLocation() { return kTreeviewLocation; }

std::string ZrQuarnet::Find::VelCommands() { return kVelCommands; }
std::string ZrQuarnet::Find::Keywords() { return kKeywords; }

}  // namespace quarnet
