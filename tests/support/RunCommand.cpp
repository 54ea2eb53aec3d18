/*
 * Runs a command line through the shell, collecting its standard output until it ends, and quotes
 * text so that the shell takes it as one word.
 */
#include "tests/support/RunCommand.h"

#include <sys/wait.h>

#include <cstdio>

namespace quarnet::testing {

CommandResult RunCommand(const std::string& commandLine) {
    CommandResult result;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) return result;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) result.output.append(chunk, n);
    const int status = pclose(pipe);
    // A command ended by a signal has no exit status and gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            // Closes the quotes, adds an escaped quote and opens them again: it's becomes
            // 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace quarnet::testing
