/*
 * Lets the host describe a tool and place it in its tree, then hand it the hook and run it.
 */
#pragma once
// The host toolbox's tool interface, in its slot order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/ToolInput.h"

namespace zandrel {

class HostHook;
class Picture;

class IZandrelTool {
public:
    static constexpr const char* kInterfaceId = "{E15D3F89-7C2A-4B60-9F4E-2A8B6D1C0E53}";

    virtual ~IZandrelTool() = default;
    virtual void SetModality(std::int32_t modality) = 0;
    virtual std::int32_t Modality() = 0;
    virtual std::string Name() = 0;
    virtual std::string Message() = 0;
    virtual std::string HelpFile() = 0;
    virtual std::int32_t HelpContextID() = 0;
    virtual std::shared_ptr<Picture> Bitmap() = 0;
    // A folder path with backslashes, which ToolTreePath::FoldersOf splits; blank parts add no
    // folder.
    virtual std::string TreeviewLocation() = 0;
    // The hook's Catalog() and Application() may each give null.
    virtual void OnCreate(HostHook* hook) = 0;
    virtual void Execute(const std::optional<ToolInput>& inputData) = 0;
};

}  // namespace zandrel
