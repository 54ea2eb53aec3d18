#pragma once
// The projection file of a Project request: its two sections read, and each
// turned into the well-known text of its system. Every error names the file,
// and the section where one is at fault.

#include <string>

#include "platform/engine/prj/ProjectionSections.h"

namespace vel::prj {

ProjectionFile ReadRequestSections(const std::string& path);
// which is "INPUT" or "OUTPUT", for the message.
std::string SectionWkt(const ProjectionSection& section, const std::string& file, const char* which);

}  // namespace vel::prj
