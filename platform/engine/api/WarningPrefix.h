#pragma once
// A message line that begins with "Warning: " marks a warning: the command
// still succeeds, and the tool tells its user that it ended with warnings.
// Every part of the engine that warns begins its line with this.

namespace vel {

inline constexpr const char* kWarningPrefix = "Warning: ";

}  // namespace vel
