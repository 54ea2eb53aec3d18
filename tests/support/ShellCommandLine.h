#pragma once
// A program's words as one shell command line, each quoted, for RunCommand.

#include <string>
#include <vector>

#include "tests/support/RunCommand.h"

namespace quarnet::testing {

inline std::string ShellCommandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + ShellQuote(word);
    return line;
}

}  // namespace quarnet::testing
