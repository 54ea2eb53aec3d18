#include "cli/RunCommand.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include "batch/BatchScriptReader.h"
#include "batch/ScriptLines.h"
#include "cli/BundledEngine.h"
#include "cli/CommandLineRemote.h"
#include "cli/ConsoleErrorReporter.h"
#include "cli/ConsoleOutputView.h"
#include "cli/ConsoleProgressView.h"
#include "cli/PrintingMessageBoxService.h"
#include "common/AsciiText.h"
#include "common/NumberService.h"
#include "datasets/ToolSettings.h"
#include "execution/ProgressWindow.h"
#include "execution/RequestRunner.h"
#include "execution/RunResultReporter.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/engine/vel/TerminalProgress.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "projection/KeywordTables.h"
#include "request/ProjectRun.h"
#include "request/RequestCheck.h"
#include "request/RequestFinishing.h"
#include "request/RequestForming.h"
#include "resources/ResourceLibrary.h"

namespace quarnet::cli {
namespace {

constexpr int kUsage = 2;

int Usage(std::ostream& err) {
    err << "usage: quarnet run --type Grid|Cover --in PATH --out PATH --prj PATH [--method M] [--cellsize N]\n"
           "                   [--x N --y N] [--instance ID] [--at TIME] [-q]\n"
           "       quarnet run --script FILE [--instance ID] [--at TIME] [-q]\n";
    return kUsage;
}

// -q (--quiet) is taken out of the arguments where an option may stand; a
// value that reads -q stays the value of its option.
bool TakeQuiet(std::vector<std::string>& args) {
    bool found = false;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "-q" || args[i] == "--quiet") {
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            found = true;
        } else {
            i += 2;
        }
    }
    return found;
}

bool ParseOptions(const std::vector<std::string>& args, std::map<std::string, std::string>& options) {
    static const char* known[] = {"--type", "--in", "--out", "--prj", "--method", "--cellsize", "--x", "--y",
                                  "--script", "--instance", "--at"};
    for (std::size_t i = 0; i < args.size(); i += 2) {
        bool isKnown = false;
        for (const char* option : known) isKnown |= args[i] == option;
        if (!isKnown || i + 1 >= args.size() || options.count(args[i])) return false;
        options[args[i]] = args[i + 1];
    }
    return true;
}

// One request as the dialog's fields would fill it, a value a field:
// whatever an argument holds stays in its own value. Unset options stay empty.
RequestValues RequestFromOptions(const std::map<std::string, std::string>& options) {
    RequestValues values;
    std::size_t at = 0;
    for (const char* name : {"--type", "--in", "--out", "--prj", "--method", "--cellsize", "--x", "--y"}) {
        const auto found = options.find(name);
        values[at++] = found == options.end() ? std::string() : found->second;
    }
    return values;
}

// A script's request line becomes a request; a value left out ("#") an empty one.
bool AddScriptLine(std::vector<RequestValues>& requests, const std::string& line) {
    const auto words = RowValuesOfScriptLine(line);
    if (!words) return false;
    RequestValues values;
    for (std::size_t i = 0; i < words->size() && i < values.size(); ++i) values[i] = (*words)[i] == "#" ? "" : (*words)[i];
    requests.push_back(values);
    return true;
}

// Type, input, output and projection file, in every request.
bool HasEveryRequiredValue(const std::vector<RequestValues>& requests) {
    if (requests.empty()) return false;
    for (const auto& values : requests) {
        for (const RequestField& field : kRequestFields) {
            if (field.required && ValueOf(values, field.column).empty()) return false;
        }
    }
    return true;
}

// Every request passes the dialog's checks before any of them runs.
bool CheckEveryRequest(std::vector<RequestValues>& requests, const RequestCheckServices& services, std::ostream& err) {
    const RequestCheck check(services);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!check.Check(requests[i])) {
            err << "quarnet: request " << i + 1 << " was refused; nothing was run\n";
            return false;
        }
    }
    return true;
}

}  // namespace

int RunRun(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool outIsTerminal) {
    std::vector<std::string> args = arguments;
    const bool quiet = TakeQuiet(args);
    std::map<std::string, std::string> options;
    if (!ParseOptions(args, options)) return Usage(err);
    const bool script = options.count("--script") != 0;
    if (script == (options.count("--type") != 0)) return Usage(err);

    zandrel::registry::SqliteRegistryStore store;
    const RegistryAccess registry(store);
    const NumberService numbers;
    const ToolSettings settings(registry, numbers,
                                options.count("--instance") ? options["--instance"]
                                                            : "fresh-" + ToolSettings::CurrentProcessInstanceId());
    PrintingMessageBoxService boxes(out, ::isatty(STDIN_FILENO) != 0);

    std::vector<RequestValues> values;
    if (script) {
        for (const auto& line : ReadBatchScript(options["--script"], ResText(21), boxes)) {
            if (!AddScriptLine(values, line)) {
                err << "quarnet: not a request line of this tool: " << ShowControlCharacters(line) << '\n';
                return kRunFailed;
            }
        }
    } else {
        values.push_back(RequestFromOptions(options));
    }
    if (!HasEveryRequiredValue(values)) {
        err << "quarnet: no request can be formed: a type, input, output or projection file is missing\n";
        return kRunFailed;
    }
    const KeywordTables keywords = KeywordTables::LoadFromResources();
    ConsoleErrorReporter errors(boxes, err);
    ConsoleForm form;
    if (!CheckEveryRequest(values, {boxes, settings, numbers, keywords, errors, form}, err)) return kRunFailed;
    RequestList requests = FormRequests(values);
    if (!requests) {
        err << "quarnet: no request can be formed from the checked values\n";
        return kRunFailed;
    }
    FinishRequests(requests, numbers);

    // The engine's progress shows where GDAL's programs show theirs: on stdout, when it is a terminal.
    std::optional<vel::TerminalProgress> bar;
    if (!quiet && outIsTerminal) bar.emplace(out);
    ConsoleProgressView progressView(quiet ? nullptr : &err, bar ? &*bar : nullptr);
    ProgressWindow progress(progressView, settings);
    ConsoleOutputView outputView(out);
    ConsolePointer pointer;
    RunResultReporter reporter(boxes, outputView, pointer, settings);
    const auto engine = BundledEngine().CreateServer();
    vel::MessageList messages;
    CommandLineRemote remote(store, settings, registry, boxes, std::cin, out,
                             {options["--at"], options.count("--instance") == 0, ::isatty(STDIN_FILENO) != 0,
                              BundledEngine().Folder()});
    const ProjectRunResult run =
        RunProject({RunServices{boxes, progress, reporter, settings, registry, numbers, remote.Factory(), nullptr,
                                nullptr, BundledEngine().Folder()},
                    *engine, messages, values, nullptr, *requests});
    if (run.result == kRunSucceeded) {
        for (const auto& line : run.outputLines) out << line << '\n';
    }
    return run.result;
}

}  // namespace quarnet::cli
