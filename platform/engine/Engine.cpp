/*
 * Runs one command line at a time: Command passes it to Run, which splits off the first word,
 * compares it in upper case and hands the rest to the handler for that word. Handlers report
 * failure by throwing, and Command turns the exception into a message line and a return code of 1.
 * Between commands the object keeps the variables, the two precision settings, the progress sink
 * and the lock manager. PROJECT reads the sink and, for a coverage, the precisions, so these must
 * be set before it.
 */
#include "platform/engine/Engine.h"

#include <malloc.h>

#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "common/AsciiCase.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/EngineText.h"
#include "platform/engine/cover/CoverProjector.h"
#include "platform/engine/gridwarp/GridProjector.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "platform/engine/process/FileSystemFreeSpace.h"
#include "platform/objects/LockManager.h"

namespace vel {

// Defined here rather than in the header, where LockManager is only declared: the unique_ptr
// member needs the complete type to delete it, in the constructor's cleanup as well as in the
// destructor.
Engine::Engine() = default;

Engine::~Engine() = default;

// Returns 0 on success and 1 on failure, and lets no standard exception out. A null messages is
// allowed; the lines then go to a local list that is dropped on return.
int Engine::Command(MessageList* messages, const std::string& line) {
    MessageList discarded;
    MessageList& out = messages != nullptr ? *messages : discarded;
    try {
        Run(line, out);
        return 0;
    } catch (const EngineError& e) {
        // Has to come before the std::exception handler, which would also match an EngineError and
        // label an ordinary failure as internal.
        out.Add(e.what());
    } catch (const std::exception& e) {
        out.Add(std::string("Internal error: ") + e.what());
    }
    return 1;
}

// An unknown name and a variable set to nothing both give an empty string, so the caller cannot
// tell them apart.
std::string Engine::GetVariable(const std::string& name) {
    const auto found = variables_.find(AsciiUpper(name));
    return found == variables_.end() ? std::string() : found->second;
}

// An empty sink turns progress reporting and cancelling off.
void Engine::SetProgressSink(ProgressSink sink) { progress_ = std::move(sink); }

// Names are folded to upper case here and in GetVariable, so .Cell and .CELL are one variable;
// writing to the map past this method would break the lookup.
void Engine::SetVariable(const std::string& name, const std::string& value) { variables_[AsciiUpper(name)] = value; }

void Engine::Run(const std::string& line, MessageList& out) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.rfind("/*", 0) == 0) return;
    const std::size_t blank = trimmed.find(' ');
    // When the line has no blank, substr(0, npos) takes all of it as the word and the arguments
    // stay empty. "precision double" gives the word PRECISION and the arguments "double", whose
    // case is kept because they may be paths.
    const std::string word = AsciiUpper(trimmed.substr(0, blank));
    const std::string arguments = blank == std::string::npos ? std::string() : trimmed.substr(blank + 1);
    if (word == "PRECISION") return RunPrecision(arguments, out);
    if (word == "PROJECT") return RunProject(arguments, out);
    if (word == "&DESCRIBE") return RunDescribe(arguments);
    if (word == "&S" || word == "&SET") return RunSet(arguments);
    if (word == "LOCKMANAGER") return RunLockManager(arguments, out);
    throw EngineError("Unknown command: " + trimmed.substr(0, blank));
}

void Engine::RunPrecision(const std::string& arguments, MessageList& out) {
    const std::vector<std::string> words = Words(arguments);
    const auto isPrecision = [](const std::string& w) { return w == "SINGLE" || w == "DOUBLE"; };
    // Both words are checked before either setting changes, so a rejected command leaves the
    // earlier precisions as they were.
    if (words.empty() || words.size() > 2 || !isPrecision(AsciiUpper(words[0])) ||
        (words.size() == 2 && !isPrecision(AsciiUpper(words[1])) && AsciiUpper(words[1]) != "HIGHEST" &&
         AsciiUpper(words[1]) != "LOWEST")) {
        throw EngineError("Usage: PRECISION <SINGLE | DOUBLE> {HIGHEST | LOWEST | SINGLE | DOUBLE}");
    }
    precisionNew_ = AsciiUpper(words[0]);
    // With one word the derived setting is kept: PRECISION DOUBLE on a new engine gives DOUBLE for
    // new coverages and HIGHEST for derived ones.
    if (words.size() == 2) precisionDerived_ = AsciiUpper(words[1]);
    out.Add("Precision: new coverages " + precisionNew_ + ", derived coverages " + precisionDerived_ + ".");
}

namespace {

// The engine's threads stay parked between requests, each keeping the
// allocator's arena it used: what a request freed there goes back to the
// system when the request ends, so that a run of many requests holds what
// the running one needs rather than growing with each.
class FreedMemoryReturned {
public:
    FreedMemoryReturned() = default;
    ~FreedMemoryReturned() { malloc_trim(0); }
    FreedMemoryReturned(const FreedMemoryReturned&) = delete;
    FreedMemoryReturned& operator=(const FreedMemoryReturned&) = delete;
};

}  // namespace

void Engine::RunProject(const std::string& arguments, MessageList& out) {
    // Declared first so that it is destroyed last, after the words and the request have freed
    // their memory, and also when the projection throws.
    const FreedMemoryReturned returned;
    const std::vector<std::string> words = Words(arguments);
    if (words.empty()) throw EngineError("Usage: PROJECT <COVER | GRID | FILE> <in> <out> {projection_file}");
    const std::string kind = AsciiUpper(words[0]);
    if (kind == "COVER") {
        const CoverRequest request = CoverRequest::FromWords(words);
        return CoverProjector::Project(request, {precisionNew_, precisionDerived_}, out,
                                       StoppableProgress(request.output));
    }
    if (kind != "GRID") throw EngineError("Project: unknown dataset kind " + words[0] + ".");
    const GridRequest request = GridRequest::FromWords(words);
    GridProjector::Project(request, out, FileSystemFreeSpace(), StoppableProgress(request.output));
}

// The caller's sink, whose answer to stop ends the work: raised from inside
// the sink, on the thread that runs the command, the failure unwinds the
// work as any other does (a warp's progress function then answers GDAL
// FALSE, the hidden folder is removed). Once the output is in place (1) it
// is too late to stop.
ProgressSink Engine::StoppableProgress(const std::string& output) const {
    // An empty function tells the projector that nobody listens; wrapping an empty sink would make
    // the first progress call throw instead.
    if (!progress_) return {};
    // The sink and the path are captured by value, so the returned function does not depend on the
    // request or on a sink set later. The sink is called before the fraction is tested, so it also
    // sees the final 1: answering stop at 0.5 throws, at 1.0 it is ignored.
    return [sink = progress_, output](double fraction) {
        if (!sink(fraction) && fraction < 1.0) {
            throw EngineError("Project: cancelled; " + output + " was not written.");
        }
    };
}

void Engine::RunDescribe(const std::string& arguments) {
    // Cleared before anything can fail, so that a script reading the variables after a failed
    // &DESCRIBE finds them empty and not filled from the previous dataset.
    for (const char* name : {"PRJ$NAME", "PRJ$UNITS", "PRJ$ZONE", "PRJ$DATUM", "PRJ$SPHEROID"}) SetVariable(name, "");
    const std::string path = Trim(arguments);
    if (path.empty()) throw EngineError("Usage: &DESCRIBE <dataset>");
    const prj::Description description = prj::DescribeDataset(path);
    SetVariable("PRJ$NAME", description.projection);
    SetVariable("PRJ$UNITS", description.units);
    SetVariable("PRJ$ZONE", description.zone);
    SetVariable("PRJ$DATUM", description.datum);
    SetVariable("PRJ$SPHEROID", description.spheroid);
}

void Engine::RunSet(const std::string& arguments) {
    const std::string trimmed = Trim(arguments);
    const std::size_t blank = trimmed.find(' ');
    const std::string name = trimmed.substr(0, blank);
    // The dot stays part of the stored name, so a variable set as .OUT is read back as .OUT. The
    // shortest valid name is the dot and one character.
    if (name.size() < 2 || name[0] != '.') throw EngineError("Usage: &S .<name> <value>");
    const std::string value = blank == std::string::npos ? std::string() : Trim(trimmed.substr(blank + 1));
    // The size test keeps front and back off an empty value, which is allowed and sets the
    // variable to nothing.
    if (value.size() >= 2 && value.front() == '[' && value.back() == ']') {
        // Drops the two brackets: [SHOW CONVERTDRIVE2UNC D:\] becomes three words, the last being
        // the drive. Any other bracketed value is refused, not stored as text.
        const std::vector<std::string> function = Words(value.substr(1, value.size() - 2));
        if (function.size() == 3 && AsciiUpper(function[0]) == "SHOW" && AsciiUpper(function[1]) == "CONVERTDRIVE2UNC") {
            SetVariable(name, ConvertDriveToUnc(function[2]));
            return;
        }
        throw EngineError("&S: unknown function " + value + ".");
    }
    SetVariable(name, value);
}

std::string Engine::ConvertDriveToUnc(const std::string& drive) {
    const char* shares = std::getenv(kDriveSharesVariable);
    if (shares == nullptr) return drive;
    std::istringstream entries(shares);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        const std::size_t equals = entry.find('=');
        if (equals != std::string::npos && AsciiUpper(entry.substr(0, equals)) == AsciiUpper(drive)) {
            return entry.substr(equals + 1);
        }
    }
    return drive;
}

void Engine::RunLockManager(const std::string& arguments, MessageList& out) {
    const std::vector<std::string> words = Words(arguments);
    const auto usage = [] { return EngineError("Usage: LOCKMANAGER <dataset> <SET | CLEAR> <READ | WRITE | SCHEMAWRITE>"); };
    if (words.size() != 3) throw usage();
    const std::string action = AsciiUpper(words[1]);
    const std::string kind = AsciiUpper(words[2]);
    // 0 marks an unknown kind, which relies on the three LockManager codes being different from 0.
    const int code = kind == "READ" ? ostrel::LockManager::kRead
                     : kind == "WRITE" ? ostrel::LockManager::kWrite
                     : kind == "SCHEMAWRITE" ? ostrel::LockManager::kSchemaWrite
                                             : 0;
    if (code == 0 || (action != "SET" && action != "CLEAR")) throw usage();
    // Created at the first valid LOCKMANAGER command and kept for the engine's life, so that a
    // later CLEAR reaches the same manager that took the lock.
    if (!locks_) locks_ = std::make_unique<ostrel::LockManager>();
    if (action == "SET") {
        if (!locks_->SetLock(words[0], code)) {
            throw EngineError("LOCKMANAGER: unable to establish a " + kind + " lock on " + words[0] + ": " +
                              locks_->LastFailure() + ".");
        }
        out.Add("LOCKMANAGER: " + kind + " lock set on " + words[0] + ".");
    } else if (locks_->ClearLock(words[0], code)) {
        out.Add("LOCKMANAGER: " + kind + " lock cleared on " + words[0] + ".");
    } else {
        // Clearing a lock that is not held is a warning and not a failure; Command still returns
        // 0.
        out.Add(std::string(kWarningPrefix) + "no " + kind + " lock was held on " + words[0] + ".");
    }
}

}  // namespace vel
