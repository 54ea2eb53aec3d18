// quarnet-bench-measure RESULT PROGRAM [ARG...]: runs the program as a child
// of its own and writes its peak resident memory (KiB) and CPU seconds into
// RESULT. A program started straight from the benchmark would be charged the
// benchmark's own peak, which Linux carries over into the peak of a process
// started from it; started from this small process, its peak is its own.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quarnet-bench-measure RESULT PROGRAM [ARG...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) return 127;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) return 127;
    if (FILE* result = std::fopen(argv[1], "w")) {
        std::fprintf(result, "%ld %.6f\n", usage.ru_maxrss,
                     usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                         usage.ru_stime.tv_usec / 1e6);
        std::fclose(result);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
