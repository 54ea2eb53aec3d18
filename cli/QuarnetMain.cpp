// quarnet: the command-line front of the tool.
//   quarnet check-prj [--builder] FILE...         check projection files
//   quarnet check-input PATH [options]            check an input dataset
//   quarnet check-file PATH [--ext EXT] [options] check an input file
//   quarnet check-output PATH [--mode 1|2] [...]  check an output dataset
//   quarnet run ...                               run requests on the bundled engine
//   quarnet history [N]                           the last runs (10 unless N is given)

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/CheckEntryCommand.h"
#include "cli/CheckPrjCommand.h"
#include "common/ProgramLine.h"
#include "platform/host/RunHistory.h"
#ifdef QUARNET_WITH_ENGINE
#include "cli/BundledEngine.h"
#include "cli/RunCommand.h"
#endif

namespace {

const quarnet::ProgramLine kLine("quarnet",
                                  "usage: quarnet check-prj [--builder] FILE...\n"
                                  "       quarnet check-input PATH [--batch] [--instance ID]\n"
                                  "       quarnet check-file PATH [--ext EXT] [--batch] [--instance ID]\n"
                                  "       quarnet check-output PATH [--mode 1|2] [--batch] [--instance ID]\n"
                                  "       quarnet run --type Grid|Cover --in PATH --out PATH --prj PATH [options]\n"
                                  "       quarnet run --script FILE\n"
                                  "       quarnet history [N]\n");

int Usage() { return kLine.Usage(std::cerr); }

// The last runs of the user, oldest first, each with its request lines and messages.
int RunHistoryCommand(const std::vector<std::string>& args) {
    std::size_t count = 10;
    if (args.size() > 1) return Usage();
    if (args.size() == 1) {
        const std::string& text = args[0];
        if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return Usage();
        count = std::stoul(text);
    }
    for (const auto& record : zandrel::RunHistory().Last(count)) std::cout << zandrel::RunHistory::Describe(record);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    if (const auto answered = kLine.AnswerStandardOptions({argv + 1, argv + argc}, std::cout)) return *answered;
    const std::string command = argv[1];
    if (command.rfind('-', 0) == 0) return kLine.UnknownOption(command, std::cerr);
    const std::vector<std::string> args(argv + 2, argv + argc);
    try {
        using quarnet::cli::EntryKind;
        if (command == "check-prj") return quarnet::cli::RunCheckPrj(args, std::cout, std::cerr);
        if (command == "history") return RunHistoryCommand(args);
        if (command == "check-input") return quarnet::cli::RunCheckEntry(EntryKind::Input, args, std::cout, std::cerr);
        if (command == "check-file") return quarnet::cli::RunCheckEntry(EntryKind::File, args, std::cout, std::cerr);
        if (command == "check-output") return quarnet::cli::RunCheckEntry(EntryKind::Output, args, std::cout, std::cerr);
#ifdef QUARNET_WITH_ENGINE
        if (command == "run") {
            // Ctrl+C or a kill during a run leaves no half-written output behind.
            quarnet::cli::BundledEngine().RemovePartialOutputsOnTermination();
            return quarnet::cli::RunRun(args, std::cout, std::cerr, ::isatty(STDOUT_FILENO) != 0);
        }
#endif
    } catch (const std::exception& e) {
        std::cerr << "quarnet: " << e.what() << '\n';
        return 2;
    }
    return Usage();
}
