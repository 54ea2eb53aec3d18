#pragma once
// The names a projected dataset may have: those the tool gives a dataset
// and its tables can hold, 1 to 13 letters, digits, - and _, not starting
// with a digit. A hidden name (".dem") or a longer one is never a dataset's,
// so the engine refuses it before it makes or registers anything.

#include <filesystem>

namespace vel {

// Raises EngineError naming the output, and what a name of that kind
// ("grid", "coverage") must be, when the output's name is not one.
void CheckOutputName(const std::filesystem::path& output, const char* kind);

}  // namespace vel
