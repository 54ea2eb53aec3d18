#pragma once
// What is posted to Slurm for a job: a bash script that runs the engine on
// the job's command file (a file in the job's folder, never the commands on
// a command line), the job's name, partition, start, working folder, output
// file and its environment. A batch of several requests is a job array with
// one command file per task. Each job or task takes a node of its own, and
// the engine's threads follow the CPUs Slurm gave it there. The environment is built here, not inherited,
// so nothing of the submitting process (a token least of all) reaches a node.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace zandrel::remote {

struct JobSpec {
    std::string name;
    std::string partition;       // empty: the cluster's default partition
    std::string engineProgram;   // the engine's program on the nodes
    std::filesystem::path folder;
    int tasks = 1;               // more than 1: a job array, task-N.vel for task N
    std::string beginTime;       // Slurm's begin_time, empty for at once
};

// The command file of the whole job, and of one task of an array (from 1).
std::filesystem::path CommandFile(const std::filesystem::path& folder);
std::filesystem::path TaskCommandFile(const std::filesystem::path& folder, int task);

// The exit record a task (1 for a job that is no array) leaves in the
// folder: the engine's exit status, or "cancelled" when Slurm stopped it.
std::filesystem::path ExitRecordFile(const std::filesystem::path& folder, int task);

std::string JobScript(const JobSpec& spec);
nlohmann::json JobSubmission(const JobSpec& spec);

}  // namespace zandrel::remote
