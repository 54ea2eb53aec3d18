/*
 * One object stands behind several host interfaces. Each nested view implements one of them and,
 * apart from Find, holds a reference back to the tool, so the engine, modality and picture live
 * once in ZrQuarnet and a value set through one view is read through another. Clicks and both
 * toolbox calls meet in the private Execute. The hook is the exception: it is static, reached
 * through LibraryHook, and outlives a single tool object.
 */
#pragma once
// The tool's public class. It answers the host's questions with its fixed
// descriptions, keeps the engine object and the modality the host gives it,
// is enabled for a selection of coverages and grids, and opens the dialog,
// once per host process. Each host interface is reached through its own
// view of the object, as the host asks for it.

#include <functional>
#include <memory>

#include "platform/host/ICommand.h"
#include "platform/host/IToolboxTool.h"
#include "platform/host/IZandrelFind.h"
#include "platform/host/IZandrelODE.h"
#include "platform/host/IZandrelTool.h"
#include "platform/objects/Names.h"

namespace zandrel {
class PictureLibrary;
}

namespace quarnet {

class MessageBoxService;
class ToolDialog;
class ToolSettings;

// The first three are references, so their objects must outlive the tool that gets this struct.
struct ToolServices {
    zandrel::PictureLibrary& pictures;
    MessageBoxService& boxes;
    const ToolSettings& settings;
    // The dialog of this library, made when the tool is executed.
    std::function<std::shared_ptr<ToolDialog>()> makeDialog;
};

class ZrQuarnet {
public:
    // Looked up once, in the constructor; Command hands out the picture's handle and ZandrelTool
    // the picture itself.
    static constexpr int kToolPictureId = 15122;

    explicit ZrQuarnet(ToolServices services);

    // The returned references point into this object and are valid as long as it lives.
    zandrel::ICommand& AsCommand() { return command_; }
    zandrel::IToolboxTool& AsToolboxTool() { return toolboxTool_; }
    zandrel::IZandrelTool& AsZandrelTool() { return zandrelTool_; }
    zandrel::IZandrelODE& AsZandrelODE() { return ode_; }
    zandrel::IZandrelFind& AsZandrelFind() { return find_; }

    // The hook of the last OnCreate, kept for the whole library.
    static zandrel::HostHook* LibraryHook();
    static void SetLibraryHook(zandrel::HostHook* hook);

private:
    bool Enabled();
    void OnClick();
    void Execute(const std::optional<zandrel::ToolInput>& inputData);

    // As a nested class it may call the private members of ZrQuarnet.
    class Command final : public zandrel::ICommand {
    public:
        explicit Command(ZrQuarnet& tool) : tool_(tool) {}
        bool Enabled() override { return tool_.Enabled(); }
        bool Checked() override { return false; }
        std::string Name() override;
        std::string Caption() override;
        std::string Tooltip() override;
        std::string Message() override;
        std::string HelpFile() override;
        std::int32_t HelpContextID() override;
        std::int32_t Bitmap() override;
        std::string Category() override;
        // Must come before Enabled can report true, since the selection is read through this hook.
        void OnCreate(zandrel::HostHook* hook) override { SetLibraryHook(hook); }
        void OnClick() override { tool_.OnClick(); }

    private:
        ZrQuarnet& tool_;
    };

    // Passes its input on unchanged; an empty optional opens the dialog without pre-populating it.
    class ToolboxTool final : public zandrel::IToolboxTool {
    public:
        explicit ToolboxTool(ZrQuarnet& tool) : tool_(tool) {}
        void ExecuteTool(const std::optional<zandrel::ToolInput>& inputData) override { tool_.Execute(inputData); }
        void SetVelObject(std::shared_ptr<vel::VelAutomationServer> engine) override { tool_.engine_ = std::move(engine); }
        std::shared_ptr<vel::VelAutomationServer> VelObject() override { return tool_.engine_; }
        void SetModality(std::int32_t modality) override { tool_.modality_ = modality; }
        std::int32_t Modality() override { return tool_.modality_; }

    private:
        ZrQuarnet& tool_;
    };

    // Shares modality_ with ToolboxTool: after SetModality(1) there, Modality() here gives 1 too.
    class ZandrelTool final : public zandrel::IZandrelTool {
    public:
        explicit ZandrelTool(ZrQuarnet& tool) : tool_(tool) {}
        void SetModality(std::int32_t modality) override { tool_.modality_ = modality; }
        std::int32_t Modality() override { return tool_.modality_; }
        std::string Name() override;
        std::string Message() override;
        std::string HelpFile() override;
        std::int32_t HelpContextID() override;
        std::shared_ptr<zandrel::Picture> Bitmap() override { return tool_.picture_; }
        std::string TreeviewLocation() override;
        // The hook is ignored here; the library's hook comes from Command.
        void OnCreate(zandrel::HostHook*) override {}
        void Execute(const std::optional<zandrel::ToolInput>& inputData) override { tool_.Execute(inputData); }

    private:
        ZrQuarnet& tool_;
    };

    // Reads and sets the same engine_ as ToolboxTool, so the last one set through either view is
    // the one Execute passes on.
    class Ode final : public zandrel::IZandrelODE {
    public:
        explicit Ode(ZrQuarnet& tool) : tool_(tool) {}
        void SetVelObject(std::shared_ptr<vel::VelAutomationServer> engine) override { tool_.engine_ = std::move(engine); }
        std::shared_ptr<vel::VelAutomationServer> VelObject() override { return tool_.engine_; }

    private:
        ZrQuarnet& tool_;
    };

    // Needs no reference to the tool, as both answers are fixed texts.
    class Find final : public zandrel::IZandrelFind {
    public:
        std::string VelCommands() override;
        std::string Keywords() override;
    };

    // Must stay above picture_: members are initialised in the order of declaration, and the
    // constructor gets the picture through services_.
    ToolServices services_;
    std::shared_ptr<zandrel::Picture> picture_;
    // Filled by Enabled and used by OnClick, so a click acts on the selection as it was at the
    // last Enabled call.
    ostrel::NameList selectedNames_;
    // Modeless until the host sets something else.
    std::int32_t modality_ = 0;
    // Empty until the host gives an engine; it is passed to the dialog even then, which makes its
    // own.
    std::shared_ptr<vel::VelAutomationServer> engine_;
    // The dialog of the last Execute; the next one that gets past the running check replaces it.
    std::shared_ptr<ToolDialog> dialog_;
    // The views just store the reference while the tool is still being constructed; they must not
    // use it in their constructors.
    Command command_{*this};
    ToolboxTool toolboxTool_{*this};
    ZandrelTool zandrelTool_{*this};
    Ode ode_{*this};
    Find find_;
};

}  // namespace quarnet
