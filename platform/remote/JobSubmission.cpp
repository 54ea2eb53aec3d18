/*
 * Builds the JSON that is posted to Slurm for a job. JobSubmission fills in the job's properties
 * and takes the script from JobScript. The script spells out the names of the task and exit files
 * itself, because the task number is known only on the node; they must stay the same as those
 * TaskCommandFile and ExitRecordFile return.
 */
#include "platform/remote/JobSubmission.h"

namespace zandrel::remote {
namespace {

constexpr const char* kSearchPath = "/usr/local/bin:/usr/bin:/bin";

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so the text is closed, an escaped quote
    // added and the text opened again: it's becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Slurm expands %-patterns in output file names; the folder's own % stay.
std::string OutputPattern(const std::filesystem::path& folder, const char* name) {
    std::string pattern;
    // Joining an empty name leaves a separator at the end, so the file name can follow directly. A
    // folder /data/50% becomes /data/50%%/, while the patterns in the name itself stay as they
    // are.
    for (const char c : (folder / "").string()) pattern += c == '%' ? std::string("%%") : std::string(1, c);
    return pattern + name;
}

}  // namespace

std::filesystem::path CommandFile(const std::filesystem::path& folder) { return folder / "commands.vel"; }

std::filesystem::path TaskCommandFile(const std::filesystem::path& folder, int task) {
    return folder / ("task-" + std::to_string(task) + ".vel");
}

std::filesystem::path ExitRecordFile(const std::filesystem::path& folder, int task) {
    return folder / ("exit-" + std::to_string(task) + ".txt");
}

std::string JobScript(const JobSpec& spec) {
    // The task id must expand on the node, so it stands in double quotes between two single-quoted
    // parts; for id 3 the file is task-3.vel.
    const std::string file = spec.tasks > 1 ? ShellQuoted((spec.folder / "task-").string()) +
                                                  "\"${SLURM_ARRAY_TASK_ID}\"" + ShellQuoted(".vel")
                                            : ShellQuoted(CommandFile(spec.folder).string());
    // Without the trap, TERM would end bash before the exit record is written. Bash runs the trap
    // only once the engine has returned, so the record is written after that, with the word in
    // place of the number. The engine's status is saved at once, because printf would overwrite
    // it.
    return "#!/bin/bash\n"
           "# The engine warps with the CPUs Slurm gave the job on this node: where\n"
           "# they are fewer than the CPUs it sees, it is told their number.\n"
           "if [ -n \"${SLURM_CPUS_ON_NODE:-}\" ] && [ \"$SLURM_CPUS_ON_NODE\" -lt \"$(nproc)\" ]; then\n"
           "    export GDAL_NUM_THREADS=\"$SLURM_CPUS_ON_NODE\"\n"
           "fi\n"
           "# The engine runs the job's command lines; its exit status is the job's.\n"
           "# It is also left in the job's folder, \"cancelled\" for a task stopped by\n"
           "# Slurm, so that the job's end can be told once Slurm has forgotten it.\n"
           "stopped=\n"
           "trap 'stopped=cancelled' TERM\n" +
           ShellQuoted(spec.engineProgram) + " run " + file + "\n"
           "status=$?\n"
           "printf '%s\\n' \"${stopped:-$status}\" > " + ShellQuoted((spec.folder / "exit-").string()) +
           "\"${SLURM_ARRAY_TASK_ID:-1}\"" + ShellQuoted(".txt") + "\n"
           "exit \"$status\"\n";
}

nlohmann::json JobSubmission(const JobSpec& spec) {
    nlohmann::json job = {
        {"name", spec.name},
        {"current_working_directory", spec.folder.string()},
        {"standard_output", OutputPattern(spec.folder, spec.tasks > 1 ? "job-%A_%a.out" : "job-%j.out")},
        {"environment", {{"PATH", kSearchPath}, {"LANG", "C.UTF-8"}}},
        // A warp uses every CPU it has: a node of its own for each job or task.
        {"exclusive", "exclusive"},
    };
    if (!spec.partition.empty()) job["partition"] = spec.partition;
    if (!spec.beginTime.empty()) job["begin_time"] = spec.beginTime;
    // Ids start at 1 to match the task files: four tasks give "1-4".
    if (spec.tasks > 1) job["array"] = "1-" + std::to_string(spec.tasks);
    return {{"script", JobScript(spec)}, {"job", job}};
}

}  // namespace zandrel::remote
