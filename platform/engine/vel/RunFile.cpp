/*
 * Feeds a stream line by line to a callback and records failures; a failed line ends the loop only
 * when IsLockSetLine accepts it.
 */
#include "platform/engine/vel/RunFile.h"

#include "common/AsciiCase.h"
#include "platform/engine/base/EngineText.h"

namespace vel {

bool IsLockSetLine(const std::string& line) {
    const std::vector<std::string> words = Words(Trim(line));
    return words.size() >= 3 && AsciiUpper(words[0]) == "LOCKMANAGER" && AsciiUpper(words[2]) == "SET";
}

RunFileOutcome RunFileLines(std::istream& file, const std::function<bool(const std::string&)>& runLine) {
    RunFileOutcome outcome;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (runLine(line)) continue;
        outcome.allSucceeded = false;
        if (IsLockSetLine(line)) {
            outcome.stoppedAtLine = number;
            break;
        }
    }
    return outcome;
}

}  // namespace vel
