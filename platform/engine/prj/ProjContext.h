#pragma once
// One PROJ context for one piece of work: it looks for PROJ's database where
// GDAL's own context looks, and keeps the errors PROJ reports instead of
// letting them reach the terminal, so that they can become message lines.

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

private:
    static void Collect(void* self, int level, const char* message);

    PJ_CONTEXT* context_;
    std::vector<std::string> errors_;
};

}  // namespace vel::prj
