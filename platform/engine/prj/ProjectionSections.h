#pragma once
// A projection file as the engine reads it: an INPUT section and an OUTPUT
// section, each its subcommand lines and, after its PARAMETERS line, its
// parameter lines.

#include <filesystem>
#include <string>
#include <vector>

namespace vel::prj {

struct ProjectionSection {
    std::vector<std::string> subcommands;  // e.g. "PROJECTION UTM", "ZONE 10", "UNITS METERS", "DATUM NAD83"
    std::string parametersLine;            // the PARAMETERS line itself (it may carry two semi-axes)
    std::vector<std::string> parameters;   // the parameter lines, trimmed, comments kept
};

struct ProjectionFile {
    ProjectionSection input;
    ProjectionSection output;
};

// Reads the file; raises vel::EngineError naming the file and what is wrong.
ProjectionFile ReadProjectionFile(const std::filesystem::path& path);
// The same from text already read.
ProjectionFile ParseProjectionFile(const std::string& text, const std::string& sourceName);

}  // namespace vel::prj
