#include "platform/engine/prj/ProjContext.h"

#include <cpl_string.h>
#include <ogr_srs_api.h>
#include <proj_experimental.h>

#include <atomic>

namespace vel::prj {
namespace {

std::atomic<int> madeContexts{0};

std::string Joined(char** paths) {
    std::string text;
    for (int i = 0; paths != nullptr && paths[i] != nullptr; ++i) text += std::string(paths[i]) + '\n';
    return text;
}

}  // namespace

// A thread's context, and the ProjContext that collects its errors now.
struct ThreadProjContext {
    ThreadProjContext() : context(proj_context_create()) {
        ++madeContexts;
        proj_log_func(context, this, &ThreadProjContext::Collect);
        proj_log_level(context, PJ_LOG_ERROR);
        // An object of the context, made without the database, through which
        // its error number is reset.
        resetter = proj_create_cartesian_2D_cs(context, PJ_CART2D_EASTING_NORTHING, nullptr, 0);
    }
    ~ThreadProjContext() {
        proj_destroy(resetter);
        proj_context_destroy(context);
    }
    ThreadProjContext(const ThreadProjContext&) = delete;
    ThreadProjContext& operator=(const ThreadProjContext&) = delete;

    static ThreadProjContext& OfThisThread() {
        thread_local ThreadProjContext own;
        return own;
    }

    // GDAL's search paths can change while the process runs: the context
    // follows them, keeping its database while they stay the same.
    void FollowGdalSearchPaths() {
        char** paths = OSRGetPROJSearchPaths();
        const std::string wanted = Joined(paths);
        if (wanted != searchPaths) {
            proj_context_set_search_paths(context, CSLCount(paths), paths);
            searchPaths = wanted;
        }
        CSLDestroy(paths);
    }

    void StartWork() {
        FollowGdalSearchPaths();
        if (resetter != nullptr) proj_errno_reset(resetter);
    }

    static void Collect(void* self, int level, const char* message) {
        auto* thread = static_cast<ThreadProjContext*>(self);
        if (level != PJ_LOG_ERROR || message == nullptr || thread->collector == nullptr) return;
        thread->collector->Collect(message);
    }

    PJ_CONTEXT* context;
    PJ* resetter = nullptr;
    std::string searchPaths;
    ProjContext* collector = nullptr;
};

ProjContext::ProjContext() {
    ThreadProjContext& thread = ThreadProjContext::OfThisThread();
    thread.StartWork();
    context_ = thread.context;
    outer_ = thread.collector;
    thread.collector = this;
}

ProjContext::~ProjContext() { ThreadProjContext::OfThisThread().collector = outer_; }

std::string ProjContext::LastError() const {
    const char* text = proj_context_errno_string(context_, proj_context_errno(context_));
    return text ? text : "unknown error";
}

int ProjContext::MadeContexts() { return madeContexts.load(); }

}  // namespace vel::prj
