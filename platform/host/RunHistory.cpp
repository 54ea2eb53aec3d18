#include "platform/host/RunHistory.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace zandrel {
namespace {

nlohmann::json ToJson(const RunRecord& record) {
    return {{"time", record.time},         {"where", record.where},     {"requests", record.requests},
            {"result", record.result},     {"messages", record.messages}, {"seconds", record.seconds}};
}

bool FromJson(const std::string& line, RunRecord& record) {
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object()) return false;
    try {
        record.time = json.value("time", "");
        record.where = json.value("where", "");
        record.requests = json.value("requests", std::vector<std::string>{});
        record.result = json.value("result", 0);
        record.messages = json.value("messages", std::vector<std::string>{});
        record.seconds = json.value("seconds", 0.0);
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

void ReadRecords(const std::filesystem::path& file, std::vector<RunRecord>& records) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        RunRecord record;
        if (FromJson(line, record)) records.push_back(std::move(record));
    }
}

std::filesystem::path OlderLog(const std::filesystem::path& file) { return file.string() + ".1"; }

}  // namespace

std::filesystem::path RunHistory::DefaultFile() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && *state == '/') return std::filesystem::path(state) / "quarnet" / "runs.log";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "state" / "quarnet" / "runs.log";
}

bool RunHistory::Append(const RunRecord& record) const {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (std::filesystem::file_size(file_, ec) >= kLargestLog && !ec) {
        std::filesystem::rename(file_, OlderLog(file_), ec);
    }
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << ToJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    return static_cast<bool>(out);
}

std::vector<RunRecord> RunHistory::Last(std::size_t count) const {
    std::vector<RunRecord> records;
    ReadRecords(OlderLog(file_), records);
    ReadRecords(file_, records);
    if (count != 0 && records.size() > count) records.erase(records.begin(), records.end() - static_cast<long>(count));
    return records;
}

const char* RunHistory::ResultWord(int result) {
    switch (result) {
        case 0: return "succeeded";
        case 1: return "succeeded with warnings";
        case 3: return "cancelled";
        default: return "failed";
    }
}

std::string RunHistory::Describe(const RunRecord& record) {
    std::ostringstream text;
    text << record.time << "  " << record.where << "  " << ResultWord(record.result) << "  " << std::fixed
         << std::setprecision(2) << record.seconds << " s\n";
    for (const auto& request : record.requests) text << "    " << request << '\n';
    for (const auto& message : record.messages) {
        if (!message.empty()) text << "      " << message << '\n';
    }
    return text.str();
}

}  // namespace zandrel
