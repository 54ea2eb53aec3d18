/*
 * Works out where the user's documents folder is, and reads and writes the job records kept there.
 * The paths of the history file, the jobs folder and the end states file all derive from the one
 * "Personal" value, so callers must pass the same value to reach matching files. The history is
 * only read here, while end states are appended one line at a time and merged on reading. Lines
 * that do not parse are skipped, and a file that cannot be opened reads as empty.
 */
#include "platform/remote/JobHistory.h"

#include <cstdlib>
#include <fstream>

#include "common/AsciiText.h"
#include "platform/host/SettingNames.h"
#include "platform/registry/RegistryStore.h"

namespace zandrel::remote {
namespace {

// A HOME that is unset or not a full path gives /tmp, so the result is always absolute.
std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home == '/' ? home : "/tmp";
}

// XDG_DOCUMENTS_DIR from the environment or from user-dirs.dirs.
std::filesystem::path XdgDocumentsFolder() {
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents == '/') return documents;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream dirs((config && *config == '/' ? std::filesystem::path(config) : HomeFolder() / ".config") /
                       "user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    std::string line;
    while (std::getline(dirs, line)) {
        // The key must start the line, which passes over commented-out entries and also makes sure
        // that line.back() has a character to read.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With HOME=/home/u, the value $HOME/Docs becomes /home/u/Docs. A value that is still not
        // a full path is ignored and the reading goes on.
        if (value.rfind("$HOME", 0) == 0) value = HomeFolder().string() + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return HomeFolder() / "Documents";
}

// At most 18 digits are taken, so stol cannot overflow a 64-bit long; signs, blanks and zero are
// refused.
bool ParseRequestId(const std::string& text, long& id) {
    if (text.empty() || text.size() > 18) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    id = std::stol(text);
    return id > 0;
}

}  // namespace

std::filesystem::path DocumentsFolder(const std::string& personalValue) {
    if (personalValue != "0" && !quarnet::IsBlank(personalValue)) return personalValue;
    return XdgDocumentsFolder();
}

std::filesystem::path JobHistoryFile(const std::string& personalValue) {
    return DocumentsFolder(personalValue) / "DorvixJobs.zdr";
}

std::filesystem::path JobsFolder(const std::string& personalValue) {
    return DocumentsFolder(personalValue) / "DorvixJobs";
}

// A store that cannot be read counts as one without the value, so the caller falls back to the XDG
// folder.
std::string PersonalFolderValue(registry::RegistryStore& store) {
    try {
        for (const auto& value : store.ListValues(quarnet::settings::kShellFoldersKey)) {
            if (quarnet::EqualsIgnoreCase(value.name, quarnet::settings::kPersonal)) return value.data;
        }
    } catch (const registry::RegistryError&) {
    }
    return "0";
}

// The title may hold commas: the fields around it are counted from both ends.
std::vector<HistoryRecord> ReadJobHistory(const std::filesystem::path& file) {
    std::vector<HistoryRecord> records;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find(',');
        const std::size_t last = line.rfind(',');
        // From the right, the commas stand before the connection, the "Scheduled" field and the
        // execution time. In "42,a,b,10:00,Scheduled,host" that leaves "a,b" as the title. The
        // tests for 0 keep the subtraction of 1 from wrapping round, which would search the whole
        // line again.
        const std::size_t scheduled = last == std::string::npos || last == 0 ? std::string::npos : line.rfind(',', last - 1);
        const std::size_t time = scheduled == std::string::npos || scheduled == 0 ? std::string::npos
                                                                                  : line.rfind(',', scheduled - 1);
        HistoryRecord record;
        if (time == std::string::npos || time < first || !ParseRequestId(line.substr(0, first), record.requestId)) {
            continue;
        }
        // With just three commas the first one is also the one before the time, and the title is
        // empty.
        record.title = time > first ? line.substr(first + 1, time - first - 1) : std::string();
        record.executionTime = line.substr(time + 1, scheduled - time - 1);
        record.connection = line.substr(last + 1);
        records.push_back(record);
    }
    return records;
}

std::filesystem::path EndStatesFile(const std::filesystem::path& historyFile) {
    return std::filesystem::path(historyFile).replace_extension(".states");
}

std::map<long, std::string> ReadEndStates(const std::filesystem::path& historyFile) {
    std::map<long, std::string> states;
    std::ifstream in(EndStatesFile(historyFile), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t comma = line.find(',');
        long id = 0;
        if (comma == std::string::npos || comma + 1 == line.size() || !ParseRequestId(line.substr(0, comma), id)) continue;
        // Later lines overwrite earlier ones, so the state appended last for a job wins. A line
        // with nothing after its comma was skipped above and cannot blank out a known state.
        states[id] = line.substr(comma + 1);
    }
    return states;
}

// Appending leaves earlier lines as they are, and the file is created when it does not exist yet.
void RecordEndState(const std::filesystem::path& historyFile, long requestId, const std::string& state) {
    std::ofstream out(EndStatesFile(historyFile), std::ios::binary | std::ios::app);
    out << requestId << ',' << state << "\r\n";
}

}  // namespace zandrel::remote
