/*
 * Lets a host ask a command for its state and texts, hand it the hook and run it.
 */
#pragma once
// The command interface a catalog command implements, in its slot order.

#include <cstdint>
#include <string>

namespace zandrel {

class HostHook;

class ICommand {
public:
    static constexpr const char* kInterfaceId = "{36F1A2C8-5B7D-4E09-9C13-A8E2F6D04B71}";

    virtual ~ICommand() = default;
    // Commands come from separately loaded libraries that call by slot, so reordering or inserting
    // functions breaks libraries built with the old order.
    virtual bool Enabled() = 0;
    virtual bool Checked() = 0;
    virtual std::string Name() = 0;
    virtual std::string Caption() = 0;
    virtual std::string Tooltip() = 0;
    virtual std::string Message() = 0;
    virtual std::string HelpFile() = 0;
    virtual std::int32_t HelpContextID() = 0;
    virtual std::int32_t Bitmap() = 0;
    virtual std::string Category() = 0;
    virtual void OnCreate(HostHook* hook) = 0;
    virtual void OnClick() = 0;
};

}  // namespace zandrel
