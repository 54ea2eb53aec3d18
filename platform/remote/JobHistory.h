#pragma once
// The job history file, DorvixJobs.zdr in the user's documents folder: one
// line per accepted job, CR LF ended: request ID, title, execution time,
// "Scheduled", server connection, separated by commas. The jobs' own folders
// are in DorvixJobs beside it.

#include <filesystem>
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

}  // namespace zandrel::remote
