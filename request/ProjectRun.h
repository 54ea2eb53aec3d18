#pragma once
// One run of Project requests: what the dialog's OK and `quarnet run` both
// do once the requests are checked, formed and finished (FinishRequests). The
// data locks of the requests' datasets (as their fields ask) are taken
// around a local run, and go with a remote job as its lock lines; the runner
// sends the requests; the outcome is the run result.

#include <string>
#include <vector>

#include "execution/RequestRunner.h"
#include "request/RequestFields.h"

namespace quarnet {

struct ProjectRunOptions {
    RunServices services;
    vel::VelAutomationServer& engine;
    vel::MessageList& messages;
    // The values the requests were formed from, which name the locks.
    std::vector<RequestValues> values;
    // Where a failed batch marks its last failed request; may be null.
    FailedRowView* failedRows;
    // The requests as the grid formed them, finished for the engine.
    std::vector<std::string> requests;
};

struct ProjectRunResult {
    int result = kRunFailed;
    // The output lines of the run, as its report got them.
    std::vector<std::string> outputLines;
};

ProjectRunResult RunProject(ProjectRunOptions options);

}  // namespace quarnet
