/*
 * Runs one command of the zandrel-remote program and turns its outcome into text and an exit
 * status. RunRemoteCommand sorts out an empty line and a leading option, then Dispatch picks the
 * function for the first word, which checks its arguments and works through the RemoteProcessing
 * object it is handed. Wrong arguments end in the usage text before the settings are changed.
 * Refusals come back either as a status, as in Cancel, or as an exception, which RunRemoteCommand
 * prints on err and turns into kRemoteRefused.
 */
#include "common/ProgramLine.h"
#include "platform/remote/zandrel-remote/RemoteCommands.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>

#include "common/AsciiText.h"
#include "platform/remote/JobFolder.h"
#include "platform/remote/RemoteError.h"
#include "platform/remote/RemoteProcessing.h"
#include "platform/remote/ServerMessages.h"
#include "platform/remote/ServerStatus.h"

namespace zandrel::remote {
namespace {

// In bytes, counted before the line end is cut off.
constexpr std::size_t kLongestToken = 16384;

using Options = std::map<std::string, std::string>;

const quarnet::ProgramLine kLine("zandrel-remote",
                                  "usage: zandrel-remote add NAME --url URL [--partition P] --user U --token-file F "
                                  "[--ca-file F]\n"
                                  "       zandrel-remote remove NAME | select NAME\n"
                                  "       zandrel-remote set [--schedule 0|1] [--remote 0|1]\n"
                                  "       zandrel-remote show | jobs | cancel ID\n");

int Usage(std::ostream& err) { return kLine.Usage(err); }

// Options after the first `skip` words, each given once and known; one
// that is not known is named on err.
bool ParseOptions(const std::vector<std::string>& args, std::size_t skip, std::initializer_list<const char*> known,
                  Options& options, std::ostream& err) {
    // Steps over pairs of option and value: for "add NAME --url U" with skip 2, i starts at --url
    // and the next round at the word after U.
    for (std::size_t i = skip; i < args.size(); i += 2) {
        bool isKnown = false;
        for (const char* option : known) isKnown |= args[i] == option;
        // A stray word without a dash fails as well, but is not named; the caller's usage text is
        // then the whole answer.
        if (!isKnown && args[i].rfind('-', 0) == 0) err << "zandrel-remote: unknown option " << args[i] << '\n';
        // Refuses an option without a value and one given twice. Options may already hold earlier
        // pairs by then, so callers must not use it after false.
        if (!isKnown || i + 1 >= args.size() || options.count(args[i])) return false;
        options[args[i]] = args[i + 1];
    }
    return true;
}

std::string TokenFromFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RemoteError("the token file " + file + " cannot be read");
    // One byte more than the limit is asked for: reading 16385 bytes proves the file too long
    // without reading the rest of it.
    std::string token(kLongestToken + 1, '\0');
    in.read(token.data(), static_cast<std::streamsize>(token.size()));
    token.resize(static_cast<std::size_t>(in.gcount()));
    if (token.size() > kLongestToken) throw RemoteError("the token file " + file + " is too long for a token");
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r' || token.back() == ' ')) token.pop_back();
    // Also reached by a file of nothing but spaces and line ends, since those were cut off above.
    if (token.empty()) throw RemoteError("the token file " + file + " is empty");
    return token;
}

int Add(const std::vector<std::string>& args, RemoteProcessing& tool, std::ostream& out, std::ostream& err) {
    Options options;
    if (args.size() < 2 ||
        !ParseOptions(args, 2, {"--url", "--partition", "--user", "--token-file", "--ca-file"}, options, err) ||
        !options.count("--url") || !options.count("--user")) {
        return Usage(err);
    }
    // Asked before AddConnection changes the settings; afterwards the name could not tell
    // "changed" from "added".
    const bool known = tool.Settings().Find(args[1]) != nullptr;
    const std::string token = options.count("--token-file") ? TokenFromFile(options["--token-file"]) : std::string();
    // Made absolute, because a later program may run in another folder: "certs/../ca.pem" given in
    // /home/u is kept as /home/u/ca.pem. The file itself is not opened here, so a missing one goes
    // unnoticed at this step.
    const std::string caFile =
        options.count("--ca-file") ? std::filesystem::absolute(options["--ca-file"]).lexically_normal().string() : "";
    // For --partition, the map's [] yields an empty string when the option was not given, which
    // Show prints as "(default)".
    tool.AddConnection({args[1], options["--url"], options["--partition"], options["--user"], "", caFile}, token);
    out << (known ? "changed " : "added ") << args[1] << '\n';
    return kRemoteDone;
}

int Set(const std::vector<std::string>& args, RemoteProcessing& tool, std::ostream& err) {
    Options options;
    if (!ParseOptions(args, 1, {"--schedule", "--remote"}, options, err) || options.empty()) return Usage(err);
    // Both values are checked before either is applied, so "--schedule 1 --remote x" changes
    // nothing.
    for (const auto& [name, value] : options) {
        if (value != "0" && value != "1") return Usage(err);
    }
    if (options.count("--schedule")) tool.SetScheduleJobs(options["--schedule"] == "1");
    if (options.count("--remote")) tool.SetProcessRemotely(options["--remote"] == "1");
    return kRemoteDone;
}

// processRemotely has three states: on, off and never set. The unset one gets its own words, so
// that it is not taken for a 0.
int Show(const RemoteProcessing& tool, std::ostream& out) {
    const RemoteSettings& settings = tool.Settings();
    out << "selected server: " << (settings.selectedServer.empty() ? "(none)" : settings.selectedServer) << '\n'
        << "schedule jobs: " << (settings.scheduleJobs ? 1 : 0) << '\n'
        << "process remotely: "
        << (settings.processRemotely ? (*settings.processRemotely ? "1" : "0") : "(not set: local when an engine is installed)")
        << '\n';
    for (const auto& c : settings.connections) {
        out << "connection " << c.name << ": " << c.serverName << " partition "
            << (c.serverInstance.empty() ? "(default)" : c.serverInstance) << " user " << c.userLogin
            << (c.caFile.empty() ? "" : " certificates " + c.caFile) << '\n';
    }
    out << "job history: " << tool.HistoryFile().string() << '\n';
    return kRemoteDone;
}

// An empty state means the server gave none. A job array also shows its progress: state RUNNING
// with 3 of 8 tasks finished gives "RUNNING (3/8 tasks ended)".
std::string StateText(const JobRow& row) {
    if (row.state.state.empty()) return "UNKNOWN";
    std::string text = row.state.state;
    if (row.state.tasks > 1) text += " (" + std::to_string(row.state.finished) + "/" + std::to_string(row.state.tasks) + " tasks ended)";
    return text;
}

// Below an ended job's line: what failed, or the warnings it ended with.
void PrintOutcome(const JobRow& row, std::ostream& out) {
    if (!row.failure.empty()) out << "          failed: " << row.failure << '\n';
    for (const auto& warning : row.warnings) out << "          " << warning << '\n';
}

int Jobs(const RemoteProcessing& tool, std::ostream& out) {
    int result = kRemoteDone;
    // Built once before the loop, so that the jobs folder is not indexed again for each ended job.
    const std::map<long, std::filesystem::path> folders = IndexJobFolders(tool.JobsFolder());
    out << std::left << std::setw(10) << "ID" << std::setw(32) << "STATE" << std::setw(14) << "REASON"
        << std::setw(21) << "TIME" << std::setw(14) << "SERVER" << "TITLE\n";
    // The row is a copy of its own: ReadEndedOutcome works on it before PrintOutcome reads its
    // failure and warnings.
    for (JobRow row : tool.Jobs()) {
        // Without a state there is no reason for it either, so the column tells why the state is
        // missing.
        const std::string reason = row.state.state.empty() ? row.problem : row.state.reason;
        // setw pads but never cuts, and holds for one value only. The separate spaces keep a value
        // that fills its column from running into the next; a space and 20 make up the 21 of the
        // TIME heading.
        out << std::setw(10) << row.record.requestId << std::setw(32) << StateText(row) << std::setw(14)
            << (reason.empty() ? "-" : reason) << ' ' << std::setw(20) << row.record.executionTime << ' '
            << std::setw(13) << row.record.connection << ' ' << row.record.title << '\n';
        // One job without a state makes the exit status 1, but the remaining jobs are still
        // listed.
        if (row.state.state.empty()) result = kRemoteRefused;
        if (!HasEnded(row.state)) continue;
        ReadEndedOutcome(row, folders);
        PrintOutcome(row, out);
    }
    return result;
}

// At most 18 digits, so that stol cannot overflow a 64-bit long. Signs and blanks fail the digit
// test, and "0" passes it but is refused at the end; "007" gives 7.
bool ParseId(const std::string& text, long& id) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    id = std::stol(text);
    return id > 0;
}

int Cancel(const std::vector<std::string>& args, RemoteProcessing& tool, std::ostream& out, std::ostream& err) {
    long id = 0;
    if (args.size() != 2 || !ParseId(args[1], id)) return Usage(err);
    std::string reason;
    const int status = tool.CancelJob(id, reason);
    // Handled apart from other refusals, as the reason alone says enough here and the text adds
    // that nothing was changed.
    if (status == status::kJobEnded) {
        err << "zandrel-remote: " << reason << ": nothing was cancelled\n";
        return kRemoteRefused;
    }
    if (status != status::kAccepted) {
        // The message comes in two parts, of which the second may be empty, as may the server's
        // reason; the tests below leave out the blank and the brackets then.
        const auto [first, second] = ServerErrorText(status);
        err << "zandrel-remote: " << first << (second.empty() ? "" : " " + second)
            << (reason.empty() ? "" : " (" + reason + ")") << '\n';
        return kRemoteRefused;
    }
    out << "cancelled " << id << '\n';
    return kRemoteDone;
}

// Needs at least one word in args, which RunRemoteCommand makes sure of. Add, Set and Cancel check
// their own arguments; for the other commands the number of words is checked here, so "show x"
// falls through to the usage text.
int Dispatch(const std::vector<std::string>& args, RemoteProcessing& tool, std::ostream& out, std::ostream& err) {
    const std::string& command = args[0];
    if (command == "add") return Add(args, tool, out, err);
    if (command == "set") return Set(args, tool, err);
    if (command == "cancel") return Cancel(args, tool, out, err);
    if ((command == "remove" || command == "select") && args.size() == 2) {
        if (command == "remove") tool.RemoveConnection(args[1]);
        if (command == "select") tool.SelectServer(args[1]);
        return kRemoteDone;
    }
    if (command == "show" && args.size() == 1) return Show(tool, out);
    if (command == "jobs" && args.size() == 1) return Jobs(tool, out);
    return Usage(err);
}

}  // namespace

std::optional<int> AnswerStandardOptions(const std::vector<std::string>& args, std::ostream& out) {
    return kLine.AnswerStandardOptions(args, out);
}

int RunRemoteCommand(const std::vector<std::string>& args, RemoteProcessing& tool, std::ostream& out,
                     std::ostream& err) {
    if (args.empty()) return Usage(err);
    // A first word with a dash is no command; it is reported as an unknown option instead of by
    // the bare usage text.
    if (args[0].rfind('-', 0) == 0) return kLine.UnknownOption(args[0], err);
    try {
        return Dispatch(args, tool, out, err);
    } catch (const std::exception& e) {
        err << "zandrel-remote: " << e.what() << '\n';
        return kRemoteRefused;
    }
}

}  // namespace zandrel::remote
