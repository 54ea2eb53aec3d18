#pragma once
// The job history file, DorvixJobs.zdr in the user's documents folder: one
// line per accepted job, CR LF ended: request ID, title, execution time,
// "Scheduled", server connection, separated by commas. The jobs' own folders
// are in DorvixJobs beside it.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zandrel::registry {
class RegistryStore;
}

namespace zandrel::remote {

struct HistoryRecord {
    long requestId = 0;
    std::string title;
    std::string executionTime;
    std::string connection;
};

// The documents folder: the desktop's "Personal" shell folder when it names
// one (its text, or "0" when unset), else XDG's documents folder, else ~/Documents.
std::filesystem::path DocumentsFolder(const std::string& personalValue);
std::filesystem::path JobHistoryFile(const std::string& personalValue);
std::filesystem::path JobsFolder(const std::string& personalValue);
// The "Personal" value of the store, "0" when there is none.
std::string PersonalFolderValue(registry::RegistryStore& store);

// The records of the file, oldest first; lines that are not records are skipped.
std::vector<HistoryRecord> ReadJobHistory(const std::filesystem::path& file);

// The end states seen of the history's jobs, kept beside it (DorvixJobs.states:
// "request ID,state" lines) because Slurm forgets a job minutes after its end.
std::filesystem::path EndStatesFile(const std::filesystem::path& historyFile);
// Request ID to the last end state recorded for it.
std::map<long, std::string> ReadEndStates(const std::filesystem::path& historyFile);
void RecordEndState(const std::filesystem::path& historyFile, long requestId, const std::string& state);

}  // namespace zandrel::remote
