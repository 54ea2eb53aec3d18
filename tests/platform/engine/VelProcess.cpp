/*
 * Spawns the built vel binary on a single engine line, its standard output truncated into the log,
 * and hands the child's pid back at once, so waiting for the child and reaping it fall to the
 * caller.
 */
#include "tests/platform/engine/VelProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace vel::testing {

pid_t StartVelLine(const std::string& line, const std::filesystem::path& log) {
    static const std::string vel = std::string(QUARNET_BIN_DIR) + "/vel";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Handlers revert by themselves at exec, but a signal the parent ignores would stay ignored in
    // the child unless listed here.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const char* argv[] = {vel.c_str(), "-c", line.c_str(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, vel.c_str(), &files, &attributes, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

}  // namespace vel::testing
