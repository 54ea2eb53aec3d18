#pragma once
// Runs helper programs from tests.

#include <string>

namespace quarnet::testing {

// Runs a command line through the shell; gives its exit status and stdout.
struct CommandResult {
    int status = -1;
    std::string output;
};
CommandResult RunCommand(const std::string& commandLine);
// The text quoted for the shell.
std::string ShellQuote(const std::string& text);

}  // namespace quarnet::testing
