/*
 * Sets up a PROJ context that logs into the object itself. PROJ holds `this` as the log target, so
 * the object must stay at one address.
 */
#include "platform/engine/prj/ProjContext.h"

#include <cpl_string.h>
#include <ogr_srs_api.h>

namespace vel::prj {

ProjContext::ProjContext() : context_(proj_context_create()) {
    proj_log_func(context_, this, &ProjContext::Collect);
    proj_log_level(context_, PJ_LOG_ERROR);
    char** paths = OSRGetPROJSearchPaths();
    // With no paths from GDAL, PROJ keeps its own default search paths.
    if (paths != nullptr && CSLCount(paths) > 0) proj_context_set_search_paths(context_, CSLCount(paths), paths);
    CSLDestroy(paths);
}

ProjContext::~ProjContext() { proj_context_destroy(context_); }

std::string ProjContext::LastError() const {
    const char* text = proj_context_errno_string(context_, proj_context_errno(context_));
    return text ? text : "unknown error";
}

void ProjContext::Collect(void* self, int level, const char* message) {
    if (level != PJ_LOG_ERROR || message == nullptr) return;
    static_cast<ProjContext*>(self)->errors_.emplace_back(message);
}

}  // namespace vel::prj
