#pragma once
// The host's search interface, in its slot order.

#include <string>

namespace zandrel {

class IZandrelFind {
public:
    virtual ~IZandrelFind() = default;
    virtual std::string VelCommands() = 0;
    virtual std::string Keywords() = 0;
};

}  // namespace zandrel
