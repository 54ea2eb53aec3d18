#include "platform/engine/prj/RequestSections.h"

#include <ogr_spatialref.h>

#include <filesystem>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/KeptResults.h"
#include "platform/engine/prj/ProjBridge.h"
#include "platform/engine/prj/SectionTranslator.h"

namespace vel::prj {
namespace {

// Sections a run's requests name, their systems kept; a batch names a few.
constexpr std::size_t kKeptSystems = 16;

std::string SectionKey(const ProjectionSection& section) {
    std::string key = std::to_string(section.subcommands.size()) + ' ';
    for (const std::string& line : section.subcommands) key += KeyOfTexts({line});
    key += KeyOfTexts({section.parametersLine});
    for (const std::string& line : section.parameters) key += KeyOfTexts({line});
    return key;
}

KeptResults<std::string>& KeptSystems() {
    static KeptResults<std::string> kept(kKeptSystems);
    return kept;
}

}  // namespace

ProjectionFile ReadRequestSections(const std::string& path) {
    // With an error code the check returns false instead of throwing, so a missing path and a
    // directory both end in this EngineError.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw EngineError("Project: the projection file " + path + " does not exist.");
    }
    return ReadProjectionFile(path);
}

std::string SectionWkt(const ProjectionSection& section, const std::string& file, const char* which) {
    try {
        // Building a system asks PROJ's database a great deal; the same
        // section text always gives the same system.
        return KeptSystems().FindOrKeep(SectionKey(section), [&] { return Wkt2(*TranslateSection(section)); });
    } catch (const EngineError& e) {
        throw EngineError("Project: projection file " + file + ", " + which + " section: " + e.what());
    }
}

}  // namespace vel::prj
