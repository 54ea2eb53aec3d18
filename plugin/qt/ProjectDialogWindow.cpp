/*
 * Builds one tool dialog from its Qt windows, reporters and prompts, and connects them to the
 * controller. The controller receives a bundle of references, member addresses and callbacks;
 * remote submitters and dataset browsers, for example, are made only when it calls for them. The
 * bundle points into this object and the library services, so both must outlive the controller.
 */
#include "plugin/qt/ProjectDialogWindow.h"

#include "execution/RemoteJobSubmitter.h"
#include "execution/ServerRemoteComponents.h"
#include "execution/qt/QtSchedulingDialog.h"
#include "platform/host/HostHook.h"
#include "platform/remote/qt/ServerWaitDialog.h"
#include "plugin/ZrQuarnet.h"
#include "plugin/qt/ToolLibraryServices.h"

namespace quarnet {

ProjectDialogWindow::ProjectDialogWindow(ToolLibraryServices& services)
    : window_(services.Registry()),
      processingWindow_(services.Registry()),
      outputWindow_(services.Settings(), services.Registry()),
      progress_(processingWindow_, services.Settings()),
      results_(services.Boxes(), outputWindow_, pointer_, services.Settings()),
      reporter_(services.Boxes(), pointer_, progress_, services.Settings()),
      // The builder shares the dialog's pointer: it opens under the dialog's hourglass.
      builder_(ProjectionFileBuilderServices{services.Boxes(), pointer_, services.Settings(), services.Registry(),
                                             services.Numbers(), reporter_,
                                             [&services](const std::string& file, std::int32_t context) {
                                                 return services.Help().ShowHelpTopic(file, context);
                                             }},
               &window_),
      fileExists_(services.Registry(), services.Settings(), &window_),
      dialog_(window_, Services(services)) {
    // Events are connected once the controller is fully constructed, because the window is handed
    // a plain pointer to it.
    window_.SetEvents(&dialog_);
}

ProjectDialogWindow::~ProjectDialogWindow() {
    // Detaches the window from the controller before unloading, while the members are still alive;
    // they are destroyed only after this body.
    window_.SetEvents(nullptr);
    dialog_.Unload();
}

// Runs while dialog_, the last member, is being initialised, so the members it refers to already
// exist. Moving dialog_ up in the class would hand out members not yet constructed.
DialogServices ProjectDialogWindow::Services(ToolLibraryServices& services) {
    return DialogServices{
        services.Boxes(),
        pointer_,
        services.Settings(),
        services.Registry(),
        services.Numbers(),
        reporter_,
        progress_,
        results_,
        [&services](const std::string& file, std::int32_t context) { return services.Help().ShowHelpTopic(file, context); },
        [&services] { return services.Engine().CreateServer(); },
        [] {
            // The hook is looked up at each call; without one the controller gets a null
            // application.
            zandrel::HostHook* hook = ZrQuarnet::LibraryHook();
            return hook != nullptr ? hook->Application() : nullptr;
        },
        [&services, this] {
            // Both callbacks given to the submitter capture this, so they must not run after this
            // object is gone.
            return CreateRemoteSubmitter(services.Settings(), services.Registry(), services.Boxes(),
                                         [this] { return std::make_unique<QtSchedulingDialog>(&window_); },
                                         services.Engine().Folder(),
                                         [this](const std::string& what, std::atomic<bool>& stop,
                                                const std::function<void()>& call) {
                                             zandrel::remote::ServerWaitDialog::Wait(
                                                 &window_, QString::fromStdString(what), stop, call);
                                         });
        },
        services.Engine().Folder(),
        [this] { return std::make_unique<HostDatasetBrowser>(&window_); },
        &nameFilter_,
        &files_,
        &builder_,
        &fileExists_,
    };
}

}  // namespace quarnet
