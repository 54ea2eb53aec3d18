#pragma once
// The services of the tool library inside its host process, made once when
// the host creates the first tool object and kept until the library unloads:
// the settings store, the pictures, the message boxes, the help viewer and
// the engine library beside the tool library, loaded when a dialog first
// needs an engine object of its own.

#include <memory>

#include "common/NumberService.h"
#include "datasets/ToolSettings.h"
#include "platform/engine/loader/EngineLibrary.h"
#include "platform/host/qt/QtPictureLibrary.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "plugin/ZrQuarnet.h"
#include "ui/qt/HelpViewer.h"
#include "ui/qt/QtMessageBoxService.h"

namespace quarnet {

class ToolLibraryServices {
public:
    static ToolLibraryServices& Instance();

    // The services a new tool object is made with.
    ToolServices ForTool();

    const ToolSettings& Settings() const { return settings_; }
    const RegistryAccess& Registry() const { return registry_; }
    const NumberService& Numbers() const { return numbers_; }
    const HelpViewer& Help() const { return help_; }
    MessageBoxService& Boxes() { return boxes_; }
    zandrel::PictureLibrary& Pictures() { return pictures_; }
    vel::EngineLibrary& Engine() { return engine_; }

private:
    ToolLibraryServices();

    zandrel::registry::SqliteRegistryStore store_;
    RegistryAccess registry_{store_};
    NumberService numbers_;
    ToolSettings settings_{registry_, numbers_};
    zandrel::QtPictureLibrary pictures_;
    HelpViewer help_;
    QtMessageBoxService boxes_;
    vel::EngineLibrary engine_;
};

}  // namespace quarnet
