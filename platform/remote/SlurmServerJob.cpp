/*
 * Submits a list of commands as a Slurm job and reports a status, with the reason kept in the
 * object. SubmitJob goes from cheap to costly: it checks the input and endpoint, settles how many
 * tasks to make, writes their command files into a new job folder, and only then submits. Any step
 * can end it through Refuse or RefuseHere. The caller's requestId and executionTime are changed
 * only on success.
 */
#include "platform/remote/SlurmServerJob.h"

#include <fstream>

#include "common/AsciiText.h"
#include "platform/remote/ExecutionTime.h"
#include "platform/remote/JobFolder.h"
#include "platform/remote/JobSubmission.h"
#include "platform/remote/JobTasks.h"
#include "platform/remote/PartitionNodes.h"
#include "platform/remote/ServerStatus.h"
#include "platform/remote/SlurmRestApi.h"

namespace zandrel::remote {
namespace {

bool WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) out << line << '\n';
    // Flushed before the state is read, so that a write that fails late, as on a full disk, still
    // counts. A file that could not be opened gives false as well.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

int SlurmServerJob::SubmitJob(long& requestId, const std::vector<std::string>& commands, std::string& executionTime,
                              const std::string& jobTitle) {
    // Cleared first, so that an earlier submission's refusal does not cling to this one.
    reason_.clear();
    refusedHere_ = false;
    if (!quarnet::EqualsIgnoreCase(engineKind_, kEngineKind)) {
        return RefuseHere(status::kJobRefused, "the cluster runs the " + std::string(kEngineKind) + " engine only");
    }
    if (CountRequests(commands) == 0) return RefuseHere(status::kNoCommands, "the job holds no request");
    const std::time_t now = std::time(nullptr);
    const ExecutionTime start = ExecutionTime::Parse(executionTime, now);
    if (start.Status() != status::kAccepted) return RefuseHere(start.Status(), "the execution time is " + executionTime);
    // Has to outlive api, which keeps only a reference to it.
    const HttpClient http(setup_.timeouts, setup_.stop);
    const SlurmRestApi api({serverName_, user_, token_, caFile_}, http);
    if (const SlurmAnswer ready = api.Ready(); ready.status != status::kAccepted) {
        return RefuseHere(ready.status, ready.reason);
    }

    // A single request gains nothing from an array, and the partition is then not queried.
    const bool array = setup_.batchForm == BatchForm::JobArray && CountRequests(commands) > 1;
    const std::vector<std::vector<std::string>> tasks =
        array ? SplitIntoTasks(commands, TasksAtMost(api)) : std::vector<std::vector<std::string>>{commands};
    JobFolder folder(setup_.jobsFolder);
    if (!folder.Made()) return RefuseHere(status::kJobFolderFailed, folder.Failure());
    folder_ = folder.Path();
    if (!WriteCommandFiles(tasks)) {
        return RefuseHere(status::kJobFolderFailed, "the job's command files cannot be written in " + folder_.string());
    }

    JobSpec spec;
    spec.name = jobTitle;
    spec.partition = partition_;
    spec.engineProgram = setup_.engineProgram;
    spec.folder = folder_;
    spec.tasks = static_cast<int>(tasks.size());
    // Takes the time afresh, since the partition query and the writing of files may have taken a
    // while after now was read.
    spec.beginTime = start.SlurmBeginTime(std::time(nullptr));
    const SlurmAnswer answer = api.Submit(JobSubmission(spec));
    const long id = SubmittedJobId(answer);
    // An accepted answer without a usable ID also counts as a failure: HTTP 200 with an empty
    // object has status 0 but gives kNotSent here.
    if (id == 0) {
        return Refuse(answer.status != status::kAccepted ? answer.status : status::kNotSent,
                      answer.status != status::kAccepted ? answer.reason : "the answer gives no job ID");
    }
    // Reached only with a job ID in hand; each return before it leaves the folder unkept.
    folder.Keep();
    requestId = id;
    executionTime = start.LocalText();
    return status::kAccepted;
}

// As many tasks as the partition has nodes; when the server does not say,
// one per request. A refusal here is left to the submission to report.
std::size_t SlurmServerJob::TasksAtMost(const SlurmRestApi& api) const {
    const SlurmAnswer answer = api.Partition(partition_);
    return answer.status == status::kAccepted ? static_cast<std::size_t>(PartitionNodes(answer.body, partition_)) : 0;
}

int SlurmServerJob::Refuse(int status, const std::string& reason) {
    reason_ = reason;
    return status;
}

// Sets the mark that the refusal was found on this side; plain Refuse leaves it as SubmitJob
// cleared it.
int SlurmServerJob::RefuseHere(int status, const std::string& reason) {
    refusedHere_ = true;
    return Refuse(status, reason);
}

bool SlurmServerJob::WriteCommandFiles(const std::vector<std::vector<std::string>>& tasks) {
    // The choice of file name follows the number of tasks, not the batch form, so an array split
    // into one task is written like a plain job. Several tasks are numbered from 1: three give the
    // files of tasks 1, 2 and 3.
    if (tasks.size() == 1) return WriteLines(CommandFile(folder_), tasks.front());
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        if (!WriteLines(TaskCommandFile(folder_, static_cast<int>(t + 1)), tasks[t])) return false;
    }
    return true;
}

}  // namespace zandrel::remote
