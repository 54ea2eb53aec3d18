/*
 * Runs a child process to its end and hands back its exit code with an error text. The argument
 * strings become a null-ended pointer array, an owned action list carries the stream redirections
 * into posix_spawn, and the calling thread then blocks until the child is gone.
 */
#include "installer/SpawnedProgramLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

extern char** environ;

namespace quarnet::installer {
namespace {

class SpawnFileActions {
public:
    SpawnFileActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;

    void HideStandardStreams() {
        posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    const posix_spawn_file_actions_t* Get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// A normal exit gives the program's own code; death by a signal gives 128 plus its number, so
// SIGKILL (9) gives 137.
int WaitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal handled here can interrupt waitpid while the child still runs, so only EINTR
        // repeats the wait.
        if (errno != EINTR) return 1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

}  // namespace

LaunchOutcome SpawnedProgramLauncher::LaunchAppAndWait(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return {1, "no program named"};
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    SpawnFileActions actions;
    actions.HideStandardStreams();
    pid_t pid = 0;
    // posix_spawn returns the error number itself, and takes argv[0] as a path without searching
    // PATH.
    const int failure = posix_spawn(&pid, argv[0], actions.Get(), nullptr, argv.data(), environ);
    if (failure != 0) return {1, std::strerror(failure)};
    return {WaitForExit(pid), ""};
}

}  // namespace quarnet::installer
