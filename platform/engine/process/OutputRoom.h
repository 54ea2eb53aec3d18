#pragma once
// The check that an output fits in its folder before any of it is written.

#include <cstdint>
#include <filesystem>

#include "platform/engine/grid/GridSpec.h"
#include "platform/engine/process/FreeSpace.h"

namespace vel {

// Raises EngineError, with both sizes, when a float grid of spec and its
// prj.adf of prjAdfBytes cannot fit in the free space of the folder of
// output. Integer grids pass: their compressed size is known only once they
// are written, and a run that fills the disk still fails and leaves no output.
void CheckRoomForOutput(const std::filesystem::path& output, const grid::GridSpec& spec, std::uint64_t prjAdfBytes,
                        const FreeSpace& freeSpace);

}  // namespace vel
