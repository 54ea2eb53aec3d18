/*
 * Splits a job's command list into lists that can run apart from each other. A line's start tells
 * lock lines and setting lines; whatever is neither is a request. SplitIntoTasks deals out the
 * requests in order, and TaskOf puts around each run the other lines it needs: the locks to set,
 * the settings, the requests, then the locks to clear. Within each group the lines keep their
 * order.
 */
#include "platform/remote/JobTasks.h"

#include <algorithm>
#include <iterator>

namespace zandrel::remote {
namespace {

constexpr const char* kLockCommand = "LOCKMANAGER ";

// Words are divided at single blanks, so two blanks in a row give an empty word. Even an empty
// line gives one word, and NamesDataset relies on that when it steps past the first.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (std::size_t at = line.find(' '); ; at = line.find(' ', start)) {
        words.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return words;
}

bool IsLockLine(const std::string& line) { return line.rfind(kLockCommand, 0) == 0; }

// A lock line without this word counts as one that sets a lock.
bool IsClearingLock(const std::string& line) { return IsLockLine(line) && line.find(" CLEAR ") != std::string::npos; }

// Lines that set up the engine for what follows rather than do work.
bool IsSettingLine(const std::string& line) { return line.rfind("Precision ", 0) == 0 || line.rfind('&', 0) == 0; }

bool IsRequestLine(const std::string& line) { return !IsLockLine(line) && !IsSettingLine(line); }

std::string LockedDataset(const std::string& lockLine) {
    const auto words = Words(lockLine);
    return words.size() > 1 ? words[1] : std::string();
}

bool NamesDataset(const std::string& request, const std::string& dataset) {
    const auto words = Words(request);
    // The first word is the command itself and cannot name a dataset. Whole words are compared, so
    // "dem" is not found in "dem2".
    return std::find(words.begin() + 1, words.end(), dataset) != words.end();
}

bool AnyRequestNames(const CommandLines& commands, const std::string& dataset) {
    return std::any_of(commands.begin(), commands.end(), [&](const std::string& line) {
        return IsRequestLine(line) && NamesDataset(line, dataset);
    });
}

bool NamedByAny(const std::string& dataset, const CommandLines& requests) {
    return std::any_of(requests.begin(), requests.end(),
                       [&](const std::string& request) { return NamesDataset(request, dataset); });
}

// The second test looks through the requests of the whole job: a dataset that just another task
// names is not locked here, while one that no request names is.
bool BelongsTo(const std::string& lockLine, const CommandLines& requests, const CommandLines& commands) {
    const std::string dataset = LockedDataset(lockLine);
    return NamedByAny(dataset, requests) || !AnyRequestNames(commands, dataset);
}

CommandLines TaskOf(const CommandLines& requests, const CommandLines& commands) {
    CommandLines task;
    for (const auto& line : commands) {
        if (IsLockLine(line) && !IsClearingLock(line) && BelongsTo(line, requests, commands)) task.push_back(line);
    }
    for (const auto& line : commands) {
        if (IsSettingLine(line)) task.push_back(line);
    }
    task.insert(task.end(), requests.begin(), requests.end());
    for (const auto& line : commands) {
        if (IsClearingLock(line) && BelongsTo(line, requests, commands)) task.push_back(line);
    }
    return task;
}

}  // namespace

std::size_t CountRequests(const CommandLines& commands) {
    return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(), IsRequestLine));
}

std::vector<CommandLines> SplitIntoTasks(const CommandLines& commands, std::size_t maxTasks) {
    CommandLines requests;
    std::copy_if(commands.begin(), commands.end(), std::back_inserter(requests), IsRequestLine);
    // No more tasks than requests, so none is without one. A list without requests gives 0, and
    // the loop with its division is not entered.
    const std::size_t count = maxTasks == 0 ? requests.size() : std::min(maxTasks, requests.size());
    std::vector<CommandLines> tasks;
    auto next = requests.begin();
    for (std::size_t t = 0; t < count; ++t) {
        // The first tasks take the remainder: 7 requests in 3 tasks go as 3, 2 and 2.
        const auto size = static_cast<std::ptrdiff_t>(requests.size() / count + (t < requests.size() % count ? 1 : 0));
        tasks.push_back(TaskOf(CommandLines(next, next + size), commands));
        next += size;
    }
    return tasks;
}

}  // namespace zandrel::remote
