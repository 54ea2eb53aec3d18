#pragma once
// One run of Project requests: what the dialog's OK and `quarnet run` both
// do once the requests are checked, formed and finished (FinishRequests). The
// data locks of the grid's columns are taken around a local run, and go with
// a remote job as its lock lines; the runner sends the requests; the outcome
// is the run result.

#include <string>
#include <vector>

#include "execution/RequestRunner.h"

namespace quarnet {

struct ProjectRunOptions {
    RunServices services;
    vel::VelAutomationServer& engine;
    vel::MessageList& messages;
    // The grid the requests were formed from; its lock flags name the locks.
    BatchGridModel& grid;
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
