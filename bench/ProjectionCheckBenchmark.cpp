// Measures both readers of projection files on large hostile files: the tool's
// check (reader and validation pass, as quarnet check-prj runs it) and the
// engine's reader (as Project runs it). Prints one line per file and reader:
// the kind of file, its size, the outcome, the time and the peak memory the
// reading took. Each reading runs in a child process of its own, so that its
// peak is its own; the file is written before the child starts.
//   build/bin/quarnet-bench-prj [MEGABYTES]     (default 10; 0.99 stays just below the limit)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "common/NumberService.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/ProjectionSections.h"
#include "projection/KeywordTables.h"
#include "projection/ProjectionFileValidator.h"
#include "projection/ValidationState.h"
#include "tests/support/SilentServices.h"

namespace {

using namespace quarnet;
using namespace quarnet::testing;

std::string RandomPrintable(std::size_t size) {
    std::mt19937 random(1);
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) text[i] = (i % 81 == 80) ? '\n' : static_cast<char>(random() % 95 + 32);
    return text;
}

// The head, then the unit as often as fits in size bytes.
std::string Repeated(const std::string& head, const std::string& unit, std::size_t size) {
    std::string text = head;
    while (text.size() + unit.size() <= size) text += unit;
    return text;
}

struct FileKind {
    const char* name;
    std::function<std::string(std::size_t)> make;
};

// The kinds of file, each made to the size asked.
std::vector<FileKind> HostileFiles() {
    const std::string head = "INPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\n";
    return {
        {"random printable text", RandomPrintable},
        {"commas only", [](std::size_t size) { return std::string(size, ','); }},
        {"line ends only", [](std::size_t size) { return std::string(size, '\n'); }},
        {"unchecked subcommands", [head](std::size_t size) { return Repeated(head, "XSHIFT 0\n", size); }},
        {"valid units lines", [head](std::size_t size) { return Repeated(head, "UNITS DD\n", size); }},
        {"input parameter lines",
         [head](std::size_t size) { return Repeated(head + "PARAMETERS\n", "0 0 0\n", size); }},
        {"one long line", [head](std::size_t size) { return head + std::string(size - head.size(), 'x'); }},
    };
}

// The tool's check, as quarnet check-prj runs it.
const char* CheckWithTheTool(const KeywordTables& tables, const std::string& path) {
    const NumberService numbers;
    SilentMessageBoxService boxes;
    SilentErrorReporter reporter;
    SilentForm form;
    ValidationState state;
    ProjectionFileValidator validator(tables, state, boxes, numbers, reporter, form);
    return validator.ValidateProjectionFile(path) ? "accepted" : "refused";
}

// The engine's reader, as Project runs it before it translates the sections.
const char* ReadWithTheEngine(const std::string& path) {
    try {
        vel::prj::ReadProjectionFile(path);
        return "read";
    } catch (const vel::EngineError&) {
        return "refused";
    }
}

long ResidentKilobytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Measurement {
    std::string outcome = "crashed";
    double milliseconds = 0;
    double peakMegabytes = 0;  // above what the child held when it started
};

// Runs one reader in a child: what it answered, its time, and the most memory it added.
Measurement Measure(const std::function<const char*(const std::string&)>& reader, const std::string& path) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const long before = ResidentKilobytes();
        const auto start = std::chrono::steady_clock::now();
        const char* outcome = reader(path);
        Measurement m;
        m.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        m.peakMegabytes = (usage.ru_maxrss - before) / 1024.0;
        const std::string report = std::string(outcome) + " " + std::to_string(m.milliseconds) + " " +
                                   std::to_string(m.peakMegabytes);
        (void)!write(pipeEnds[1], report.data(), report.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    char buffer[256] = {};
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    Measurement m;
    char outcome[64] = {};
    if (got > 0 && std::sscanf(buffer, "%63s %lf %lf", outcome, &m.milliseconds, &m.peakMegabytes) == 3) {
        m.outcome = outcome;
    }
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const double megabytes = argc > 1 ? std::strtod(argv[1], nullptr) : 10;
    const auto size = static_cast<std::size_t>(megabytes * 1048576);
    const std::string path = "/tmp/quarnet-bench-" + std::to_string(::getpid()) + ".prj";
    // Loaded once, before the children start, as the dialog holds them.
    const KeywordTables tables = KeywordTables::LoadFromResources();
    const std::pair<const char*, std::function<const char*(const std::string&)>> readers[] = {
        {"tool", [&tables](const std::string& file) { return CheckWithTheTool(tables, file); }},
        {"engine", ReadWithTheEngine},
    };
    std::printf("%-24s %10s %-7s %9s %10s %8s\n", "file", "bytes", "reader", "outcome", "ms", "peak MB");
    for (const FileKind& kind : HostileFiles()) {
        std::size_t bytes = 0;
        {
            const std::string text = kind.make(size);
            bytes = text.size();
            std::ofstream(path, std::ios::binary) << text;
        }
        for (const auto& [reader, read] : readers) {
            const Measurement m = Measure(read, path);
            std::printf("%-24s %10zu %-7s %9s %10.1f %8.1f\n", kind.name, bytes, reader, m.outcome.c_str(),
                        m.milliseconds, m.peakMegabytes);
        }
    }
    std::remove(path.c_str());
    return 0;
}
