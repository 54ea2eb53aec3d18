#pragma once
// A dataset's own prj.adf read back: the file of the dataset folder, and its
// keyword form as the projection-file section it is (keyword lines, the
// Parameters line, the parameter lines after it).

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/prj/ProjectionSections.h"

namespace vel::prj {

// The prj.adf of a dataset folder, its name in any case; nothing when the
// folder has none.
std::optional<std::filesystem::path> FindPrjAdf(const std::filesystem::path& dataset);

// The file's whole text; raises vel::EngineError when it cannot be read.
std::string ReadPrjAdfText(const std::filesystem::path& prjAdf);

// A prj.adf that begins with GEOGCS, PROJCS... holds well-known text instead
// of keyword lines.
bool IsWellKnownTextForm(const std::string& text);

// The keyword form as a section; raises vel::EngineError when it holds no
// line at all.
ProjectionSection PrjAdfSection(const std::string& text);

}  // namespace vel::prj
