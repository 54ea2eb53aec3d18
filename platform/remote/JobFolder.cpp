/*
 * Makes a new folder for one job, finds it again later by Slurm's job ID, and works out from the
 * files inside how the job ended. The folder's name does not hold the ID, so both lookups go by
 * the names of the output files in it and find nothing until one exists. A JobFolder object owns
 * its directory until Keep is called; without that call its destructor deletes the directory and
 * what is in it.
 */
#include "platform/remote/JobFolder.h"

#include <sodium.h>

#include <cstdio>
#include <ctime>
#include <fstream>

#include "platform/remote/JobSubmission.h"

namespace zandrel::remote {
namespace {

// The time part counts whole seconds, so the random part, eight hex digits, keeps apart folders
// made in the same second. sodium_init must have succeeded before this is called.
std::string FolderName() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    char random[16];
    std::snprintf(random, sizeof random, "%08x", randombytes_random());
    return std::string("job-") + stamp + "-" + random;
}

bool HoldsOutputOf(const std::filesystem::path& folder, long jobId) {
    std::error_code ec;
    const std::string id = std::to_string(jobId);
    if (std::filesystem::exists(folder / ("job-" + id + ".out"), ec)) return true;
    // The underscore ends the ID, so a search for job 12 does not take job-123_1.out for its own.
    const std::string arrayPrefix = "job-" + id + "_";
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(arrayPrefix, 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".out") == 0) return true;
    }
    return false;
}

// The tasks the job had: one command file per task of an array, else one.
int TaskCount(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::exists(CommandFile(folder), ec)) return 1;
    // Task files are numbered from 1 and counted up to the first gap; 0 means that no command file
    // was found.
    int tasks = 0;
    while (std::filesystem::exists(TaskCommandFile(folder, tasks + 1), ec)) ++tasks;
    return tasks;
}

// The record's first line; empty when the task left none.
std::string ExitRecord(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

std::filesystem::path FindJobFolder(const std::filesystem::path& jobsFolder, long jobId) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(jobsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) && HoldsOutputOf(it->path(), jobId)) return it->path();
    }
    return {};
}

// job-ID.out or job-ID_TASK.out: the ID, else 0.
long JobIdOfOutput(const std::string& name) {
    if (name.rfind("job-", 0) != 0 || name.size() < 9 || name.compare(name.size() - 4, 4, ".out") != 0) return 0;
    // The ".out" checked above ends the run of digits at the latest, so a character always follows
    // it. For job-12_3.out the ID is "12" and the next character '_'. The limit of 18 digits keeps
    // stol within a 64-bit long.
    const std::string id = name.substr(4, name.find_first_not_of("0123456789", 4) - 4);
    const char after = name[4 + id.size()];
    if (id.empty() || id.size() > 18 || (after != '.' && after != '_')) return 0;
    return std::stol(id);
}

std::map<long, std::filesystem::path> IndexJobFolders(const std::filesystem::path& jobsFolder) {
    std::map<long, std::filesystem::path> folders;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(jobsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec)) continue;
        std::error_code inner;
        for (std::filesystem::directory_iterator file(it->path(), inner), last; !inner && file != last; file.increment(inner)) {
            // emplace keeps the first folder met for an ID, so the many outputs of one array give
            // a single entry.
            if (const long id = JobIdOfOutput(file->path().filename().string()); id > 0) folders.emplace(id, it->path());
        }
    }
    return folders;
}

std::string EndStateFromExitRecords(const std::filesystem::path& folder) {
    const int tasks = TaskCount(folder);
    // A folder without command files has no tasks to judge by, so its end counts as unknown from
    // the start.
    bool cancelled = false, unknown = tasks == 0;
    for (int task = 1; task <= tasks; ++task) {
        const std::string record = ExitRecord(ExitRecordFile(folder, task));
        if (record == "cancelled") {
            cancelled = true;
        } else if (record.empty() || record.find_first_not_of("0123456789") != std::string::npos) {
            unknown = true;
        } else if (record != "0") {
            // One failed task decides for the whole job, so the remaining records need no reading.
            // Otherwise a cancelled task outweighs a missing record: "0", "cancelled" and an empty
            // record give CANCELLED, while "0" and an empty one give an empty string.
            return "FAILED";
        }
    }
    if (cancelled) return "CANCELLED";
    return unknown ? std::string() : "COMPLETED";
}

JobFolder::JobFolder(const std::filesystem::path& jobsFolder) {
    std::error_code ec;
    if (jobsFolder.empty() || !jobsFolder.is_absolute()) {
        failure_ = "the jobs folder " + jobsFolder.string() + " is not a full path";
        return;
    }
    std::filesystem::create_directories(jobsFolder, ec);
    if (sodium_init() < 0) {
        failure_ = "the cryptography library cannot start";
        return;
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::filesystem::path folder = jobsFolder / FolderName();
        // This is true only when the directory was newly made, so an existing folder is never
        // taken over. A name already in use leaves ec clear and leads to another try with a new
        // name; a real error ends the loop.
        if (std::filesystem::create_directory(folder, ec)) {
            path_ = folder;
            return;
        }
        if (ec) break;
    }
    failure_ = "no job folder can be made in " + jobsFolder.string() + (ec ? ": " + ec.message() : std::string());
}

JobFolder::~JobFolder() {
    if (path_.empty() || kept_) return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace zandrel::remote
