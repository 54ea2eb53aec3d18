#pragma once
// The folder of one job under the jobs folder, named after the time it was
// made and a random part: the job's command files and Slurm's output files
// go there. A folder whose job was not accepted is removed again.

#include <filesystem>
#include <map>
#include <string>

namespace zandrel::remote {

// The folder under jobsFolder that Slurm's output of job jobId went to
// (job-ID.out, or job-ID_TASK.out for an array); empty when there is none.
std::filesystem::path FindJobFolder(const std::filesystem::path& jobsFolder, long jobId);
// The folders of all the jobs under jobsFolder by job ID, read in one pass.
std::map<long, std::filesystem::path> IndexJobFolders(const std::filesystem::path& jobsFolder);

// How the job of the folder ended, by the exit records its tasks left:
// FAILED when a task's engine gave other than 0, else CANCELLED when a task
// was stopped, else COMPLETED when every task gave 0; empty when that
// cannot be told (a task that left no record).
std::string EndStateFromExitRecords(const std::filesystem::path& folder);

class JobFolder {
public:
    explicit JobFolder(const std::filesystem::path& jobsFolder);
    ~JobFolder();
    JobFolder(const JobFolder&) = delete;
    JobFolder& operator=(const JobFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    const std::string& Failure() const { return failure_; }
    const std::filesystem::path& Path() const { return path_; }
    // The job was accepted: the folder stays.
    void Keep() { kept_ = true; }

private:
    std::filesystem::path path_;
    std::string failure_;
    bool kept_ = false;
};

}  // namespace zandrel::remote
