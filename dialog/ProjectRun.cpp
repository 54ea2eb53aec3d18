#include "dialog/ProjectRun.h"

#include "common/ResourceLibrary.h"
#include "execution/DataLocks.h"
#include "execution/ProcessingMode.h"

namespace quarnet {
namespace {

constexpr std::int32_t kTitleId = 21;
// Catalog entries to refresh: word 1 of each request, as datasets of kind 4.
constexpr int kRefreshWord = 1;
constexpr int kRefreshKind = 4;

// Locks only for a local run; a remote job's requests carry none.
LockList LocksOf(const ProjectRunOptions& options, const std::vector<std::string>& requests) {
    LockList locks;
    const RunServices& services = options.services;
    if (GetProcessingMode(services.settings, services.registry, services.boxes, services.bundledEngineFolder) !=
        kProcessLocally) {
        return locks;
    }
    BuildLockList(options.grid, locks);
    DowngradeLocks(locks, requests, "SCHEMAWRITE", "READ", 1, 2);
    return locks;
}

}  // namespace

ProjectRunResult RunProject(ProjectRunOptions options) {
    const std::vector<std::string>& requests = options.requests;
    const LockList locks = LocksOf(options, requests);
    RequestRunner runner(options.services);
    std::string title = ResText(kTitleId);
    ProjectRunResult run;
    run.result = runner.RunRequests("Project", options.engine, options.messages, requests, title, &options.grid, locks,
                                    kRefreshWord, kRefreshKind);
    run.outputLines = runner.OutputLines();
    return run;
}

}  // namespace quarnet
