#include "platform/engine/Engine.h"

namespace vel {

std::shared_ptr<VelAutomationServer> CreateVelAutomationServer() { return std::make_shared<Engine>(); }

}  // namespace vel
