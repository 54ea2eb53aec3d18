#include "bench/engine/ChildRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

extern char** environ;

namespace quarnet::bench {

ChildRun RunMeasured(const std::vector<std::string>& argv, const std::filesystem::path& log) {
    // Measured by a small process in between: see MeasuredChild.cpp.
    const std::string measure = (std::filesystem::canonical("/proc/self/exe").parent_path() / "quarnet-bench-measure").string();
    const std::string result = log.string() + ".usage";
    std::vector<char*> args = {const_cast<char*>(measure.c_str()), const_cast<char*>(result.c_str())};
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::sync();

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long peakKilobytes = 0;
    double cpuSeconds = 0;
    if (FILE* usage = std::fopen(result.c_str(), "r")) {
        if (std::fscanf(usage, "%ld %lf", &peakKilobytes, &cpuSeconds) != 2) peakKilobytes = 0;
        std::fclose(usage);
    }
    std::filesystem::remove(result);
    run.cpuSeconds = cpuSeconds;
    run.peakMegabytes = static_cast<double>(peakKilobytes) / 1024.0;
    run.status = WIFEXITED(status) && WEXITSTATUS(status) < 128 ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace quarnet::bench
