#include "platform/engine/prj/RequestSections.h"

#include <ogr_spatialref.h>

#include <filesystem>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/ProjBridge.h"
#include "platform/engine/prj/SectionTranslator.h"

namespace vel::prj {

ProjectionFile ReadRequestSections(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw EngineError("Project: the projection file " + path + " does not exist.");
    }
    return ReadProjectionFile(path);
}

std::string SectionWkt(const ProjectionSection& section, const std::string& file, const char* which) {
    try {
        return Wkt2(*TranslateSection(section));
    } catch (const EngineError& e) {
        throw EngineError("Project: projection file " + file + ", " + which + " section: " + e.what());
    }
}

}  // namespace vel::prj
