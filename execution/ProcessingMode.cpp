#include "execution/ProcessingMode.h"

#include "common/NumberService.h"
#include "datasets/DatasetFiles.h"
#include "datasets/ToolSettings.h"
#include "platform/host/SettingNames.h"
#include "platform/registry/RegistryAccess.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {
// The resource library holds no text for this warning, so the tool words it.
constexpr const char* kNoEngineInstalled =
    "No local installation of the command engine was found. Install the engine, or choose a server in the Remote "
    "Processing tool to run the requests remotely.";
}

int GetProcessingMode(const ToolSettings& settings, const RegistryAccess& registry, MessageBoxService& boxes,
                      const std::string& bundledEngineFolder) {
    const std::string remote = settings.Read(settings::kRemoteSection, settings::kProcessRemotely, "-1");
    const NumberService numbers;
    // A missing setting reads as "-1" and, like text that is no number, leads on to the local
    // check; any other number is returned as it stands.
    if (numbers.IsNumeric(remote)) {
        const int mode = numbers.ToInteger(remote);
        if (mode != kNoEngine) return mode;
    }
    const std::string sourceDir =
        registry.ReadRegistryValue(settings::kEngineInstallKey, settings::kSourceDir, settings::kSourceDirDefault);
    if (sourceDir != settings::kSourceDirDefault && IsExistingFolder(sourceDir)) return kProcessLocally;
    // The bundled folder counts only when the registry names none; a registered folder that does
    // not exist ends in the warning.
    if (sourceDir == settings::kSourceDirDefault && IsExistingFolder(bundledEngineFolder)) return kProcessLocally;
    ShowWarning(boxes, kNoEngineInstalled);
    return kNoEngine;
}

}  // namespace quarnet
