#pragma once
// Whether the projection file's INPUT section describes the input dataset as
// its own prj.adf does. A section that does not describe the data projects it
// to nonsense without any error, so every item in which they differ becomes a
// warning line; the run goes on, since either may be the one that is right.
// A dataset without prj.adf is not compared; one whose prj.adf cannot be read
// gets a plain line that says so.

#include <string>

#include "platform/engine/prj/ProjectionSections.h"

namespace vel {
class MessageList;
}

namespace vel::prj {

// What the input is, so that the lines name it as the command does.
enum class InputKind { Grid, Coverage };

// `dataset` is the input as the command names it; `input` the INPUT section,
// already known to be expressible.
void CheckInputDescription(const std::string& dataset, InputKind kind, const ProjectionSection& input,
                           MessageList& out);

}  // namespace vel::prj
