#pragma once

#include <string>
// Local or remote: where the requests of a run go.

namespace quarnet {

class MessageBoxService;
class RegistryAccess;
class ToolSettings;

inline constexpr int kProcessLocally = 0;
inline constexpr int kProcessRemotely = 1;
inline constexpr int kNoEngine = -1;

// A remote-processing setting other than -1 decides; otherwise the local
// engine's installation folder must exist (0), else a warning and -1. On this
// platform the engine may also come bundled with the tool: a bundled engine
// folder that exists stands in for an installation the registry does not name.
int GetProcessingMode(const ToolSettings& settings, const RegistryAccess& registry, MessageBoxService& boxes,
                      const std::string& bundledEngineFolder = "");

}  // namespace quarnet
