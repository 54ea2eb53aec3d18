#include "request/ProjectRun.h"

#include "common/LocalTimeText.h"
#include "execution/DataLocks.h"
#include "execution/ProcessingMode.h"
#include "platform/host/RunHistory.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"

namespace quarnet {
namespace {

constexpr std::int32_t kTitleId = 21;
// Catalog entries to refresh: word 1 of each request, as datasets of kind 4.
constexpr int kRefreshWord = 1;
constexpr int kRefreshKind = 4;

// Asks nothing: the runner shows the processing mode's warning itself, once.
class SilentBoxes final : public MessageBoxService {
public:
    MessageAnswer Show(const MessageBox&) override { return MessageAnswer::Ok; }
};

int ModeOf(const RunServices& services) {
    SilentBoxes silent;
    return GetProcessingMode(services.settings, services.registry, silent, services.bundledEngineFolder);
}

// Locks for a run that goes anywhere: a local run takes them itself, a remote
// job takes them on the node around its requests.
LockList LocksOf(const ProjectRunOptions& options, int mode, const std::vector<std::string>& requests) {
    LockList locks;
    if (mode != kProcessLocally && mode != kProcessRemotely) return locks;
    ValueTable table;
    for (const auto& values : options.values) table.emplace_back(values.begin(), values.end());
    BuildLockList(ColumnLockFlags(), kRequestColumnCount, table, locks);
    DowngradeLocks(locks, requests, "SCHEMAWRITE", "READ", 1, 2);
    return locks;
}

// The user's history of runs; a log that cannot be written costs the run nothing.
void Remember(const ProjectRunOptions& options, int mode, const ProjectRunResult& run, const std::string& started,
              double seconds) {
    std::vector<std::string> lines;
    for (const auto& request : options.requests) lines.push_back("Project " + request);
    zandrel::RunRecord record{started, mode == kProcessRemotely ? "remote" : "local", lines, run.result,
                              run.outputLines, seconds};
    try {
        zandrel::RunHistory().Append(record);
    } catch (const std::exception&) {
    }
}

}  // namespace

ProjectRunResult RunProject(ProjectRunOptions options) {
    const std::vector<std::string>& requests = options.requests;
    const std::string started = LocalTimeText();
    const int mode = ModeOf(options.services);
    const LockList locks = LocksOf(options, mode, requests);
    RequestRunner runner(options.services);
    std::string title = ResText(kTitleId);
    ProjectRunResult run;
    run.result = runner.RunRequests("Project", options.engine, options.messages, requests, title, options.failedRows, locks,
                                    kRefreshWord, kRefreshKind);
    run.outputLines = runner.OutputLines();
    Remember(options, mode, run, started, runner.RunSeconds());
    return run;
}

}  // namespace quarnet
