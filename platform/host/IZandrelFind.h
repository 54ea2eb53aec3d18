#pragma once
// The host's search interface, in its slot order.

#include <string>

namespace zandrel {

class IZandrelFind {
public:
    static constexpr const char* kInterfaceId = "{C8E2A5F7-1B4D-4963-A0D8-3F7E9B6C2A15}";

    virtual ~IZandrelFind() = default;
    virtual std::string VelCommands() = 0;
    virtual std::string Keywords() = 0;
};

}  // namespace zandrel
