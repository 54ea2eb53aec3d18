#pragma once
// A job's live state as Slurm's job query tells it: PENDING (with Slurm's
// reason, BeginTime for a job waiting for its execution time), RUNNING,
// COMPLETED, FAILED, CANCELLED and Slurm's other end states. A job array
// reads as one job: running while a task runs, pending while one waits,
// FAILED when a task failed, COMPLETED when all completed.

#include <nlohmann/json.hpp>

#include <string>

namespace zandrel::remote {

struct JobState {
    std::string state;    // Slurm's word; empty when the answer lists no job
    std::string reason;   // why a pending job waits; empty otherwise
    int tasks = 1;        // the tasks of an array, else 1
    int finished = 0;     // the tasks that have ended
    std::string output;   // the job's output file (of its first task)
};

// The state from the answer of GET job/{id}.
JobState JobStateOf(const nlohmann::json& answer);

// Whether the job (every task of an array) has ended: COMPLETED, FAILED,
// CANCELLED or another end state. False for a state that is not known.
bool HasEnded(const JobState& job);

}  // namespace zandrel::remote
