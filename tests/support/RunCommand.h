#pragma once
// Runs helper programs from tests.

#include <string>
#include <vector>

namespace quarnet::testing {

// Runs a command line through the shell; gives its exit status and stdout.
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult RunCommand(const std::string& commandLine);
// Runs a program with stdout (and stderr, unless stderrToo is false: then
// nothing) on a pseudo-terminal of its own, stdin reading nothing; gives
// its exit status and what it wrote to the terminal.
CommandResult RunOnATerminal(const std::vector<std::string>& argv, bool stderrToo = true);
// The text quoted for the shell.
std::string ShellQuote(const std::string& text);

}  // namespace quarnet::testing
