#pragma once
// The PROJ context of one piece of work. Each thread has one context for its
// whole life, made on its first use: it looks for PROJ's database where
// GDAL's own context looks, opens it once and keeps what it has looked up
// for the next piece of work on that thread. While a ProjContext lives, the
// errors PROJ reports on the thread's context are kept in it instead of
// reaching the terminal, so that they can become message lines; each piece
// of work starts with no error.

#include <proj.h>

#include <string>
#include <vector>

namespace vel::prj {

class ProjContext {
public:
    ProjContext();
    ~ProjContext();
    ProjContext(const ProjContext&) = delete;
    ProjContext& operator=(const ProjContext&) = delete;

    PJ_CONTEXT* get() const { return context_; }
    // The text of the context's last error number.
    std::string LastError() const;
    // Every error PROJ reported on this context, oldest first.
    const std::vector<std::string>& Errors() const { return errors_; }

    // PROJ contexts this process has made so far (one a thread that used one).
    static int MadeContexts();

private:
    friend struct ThreadProjContext;
    void Collect(const char* message) { errors_.emplace_back(message); }

    PJ_CONTEXT* context_;
    ProjContext* outer_;  // the one this thread had before, restored when this one ends
    std::vector<std::string> errors_;
};

}  // namespace vel::prj
