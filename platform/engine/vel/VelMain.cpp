// vel: the command engine on the command line.
//   vel [-q] -c LINE    runs one engine line
//   vel [-q] run FILE   runs a script of engine lines, line by line
// Each line is printed, then its message lines; the exit status is 0 only
// when every line succeeded. In a run, a line that failed is followed by
// "vel: the line above failed", so that a job's log tells which one did.
// A run stops at a data lock it cannot set. When stdout is a terminal, a long
// line's progress is shown there between them, as GDAL's programs show
// theirs; -q (--quiet) leaves it out. A termination signal removes the
// output being written and ends vel as the signal does.

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "common/ProgramLine.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/engine/vel/RunFile.h"
#include "platform/engine/vel/TerminalProgress.h"

namespace {

const quarnet::ProgramLine kLine("vel", "usage: vel [-q] -c LINE\n       vel [-q] run FILE\n");

int Usage() { return kLine.Usage(std::cerr); }

bool IsQuiet(const std::string& word) { return word == "-q" || word == "--quiet"; }

// The first word that is an option vel does not know, if any: the words
// before the line or the file are -q and -c.
std::optional<std::string> UnknownOptionIn(int argc, char** argv) {
    for (int i = 1; i < argc && i <= 2; ++i) {
        const std::string word = argv[i];
        if (word.size() < 2 || word.front() != '-' || IsQuiet(word) || word == "-c") continue;
        return word;
    }
    return std::nullopt;
}

constexpr const char* kFailedLineMark = "vel: the line above failed";

enum class FailureMark { None, AfterMessages };

bool RunLine(vel::VelAutomationServer& engine, const std::string& line, vel::TerminalProgress* progress,
             FailureMark mark = FailureMark::None) {
    vel::MessageList messages;
    std::cout << line << std::endl;  // before its progress
    const int status = engine.Command(&messages, line);
    if (progress) progress->End();
    for (int i = 0; i < messages.Count(); ++i) std::cout << "  " << messages.Element(i) << '\n';
    if (status != 0 && mark == FailureMark::AfterMessages) std::cout << kFailedLineMark << '\n';
    return status == 0;
}

}  // namespace

// A warp's chunk buffers are tens of megabytes, made and freed by several
// threads: with the allocator's own threshold it keeps the freed ones in
// each thread's arena, and the process holds a fifth more than it uses.
// Buffers from 4 MB up go back to the system when freed.
void ReturnLargeBuffersWhenFreed() { mallopt(M_MMAP_THRESHOLD, 4 << 20); }

int main(int argc, char** argv) {
    if (const auto answered = kLine.AnswerStandardOptions({argv + 1, argv + argc}, std::cout)) return *answered;
    if (const auto unknown = UnknownOptionIn(argc, argv)) return kLine.UnknownOption(*unknown, std::cerr);
    const bool quiet = argc > 1 && IsQuiet(argv[1]);
    if (argc != (quiet ? 4 : 3)) return Usage();
    const std::string mode = argv[quiet ? 2 : 1];
    const std::string operand = argv[quiet ? 3 : 2];
    ReturnLargeBuffersWhenFreed();
    vel::RemovePartialOutputsOnTermination();
    const auto engine = vel::CreateVelAutomationServer();
    std::optional<vel::TerminalProgress> progress;
    if (!quiet && isatty(STDOUT_FILENO)) {
        progress.emplace(std::cout);
        engine->SetProgressSink([&progress](double fraction) { progress->Tell(fraction); });
    }
    vel::TerminalProgress* shown = progress ? &*progress : nullptr;
    if (mode == "-c") return RunLine(*engine, operand, shown) ? 0 : 1;
    if (mode != "run") return Usage();
    std::ifstream script(operand);
    if (!script) {
        std::cerr << "vel: cannot open " << operand << '\n';
        return 1;
    }
    const vel::RunFileOutcome outcome =
        vel::RunFileLines(script, [&](const std::string& line) {
            return RunLine(*engine, line, shown, FailureMark::AfterMessages);
        });
    if (outcome.stoppedAtLine > 0) {
        std::cout << "vel: the run stops at line " << outcome.stoppedAtLine
                  << ": its lock was not set, so no line after it runs" << std::endl;
    }
    return outcome.allSucceeded ? 0 : 1;
}
