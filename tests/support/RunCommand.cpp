/*
 * Runs child programs and collects their output and exit status, either through a shell and a pipe
 * or directly on a pseudo-terminal. Both ways read until the output ends and then wait for the
 * child; a child that did not exit normally gives status -1.
 */
#include "tests/support/RunCommand.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace quarnet::testing {

CommandResult RunOnATerminal(const std::vector<std::string>& argv, bool stderrToo) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
        if (!stderrToo) dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
    CommandResult result;
    if (child < 0) return result;
    char buffer[4096];
    // On Linux the read fails with EIO once nothing holds the other side of the terminal, so an
    // error ends the loop like an end of file.
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) {
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

CommandResult RunCommand(const std::string& commandLine) {
    CommandResult result;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) return result;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) result.output.append(chunk, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped
        // quote added and the quoting reopened: it's becomes 'it'\''s'.
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace quarnet::testing
