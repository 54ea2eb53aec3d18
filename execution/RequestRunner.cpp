#include "execution/RequestRunner.h"

#include <chrono>
#include <memory>

#include "common/AsciiText.h"
#include "common/NumberService.h"
#include "common/TextHelpers.h"
#include "common/TextSplit.h"
#include "datasets/PathHelpers.h"
#include "datasets/ToolSettings.h"
#include "execution/CatalogApplication.h"
#include "execution/PrecisionCommand.h"
#include "execution/ProcessingMode.h"
#include "execution/ProgressWindow.h"
#include "execution/RemoteJobSubmitter.h"
#include "execution/RequestProgress.h"
#include "execution/RunResultReporter.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/engine/api/WarningPrefix.h"
#include "platform/host/SettingNames.h"
#include "platform/objects/LockManager.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

constexpr int kProcessingRequest = 23605;

void ReplaceAll(std::string& word, char from, char to) {
    for (char& c : word) {
        if (c == from) c = to;
    }
}

bool HasWarning(const vel::MessageList& messages) {
    for (int i = 0; i < messages.Count(); ++i) {
        if (messages.Element(i).rfind(vel::kWarningPrefix, 0) == 0) return true;
    }
    return false;
}

// The input of a request, by its dataset's name: word 2 of its text once a
// coverage request's leading blank is gone.
std::string InputNameOf(const std::string& request) {
    return GetLastPathPart(GetWord(TrimLeadingBlanks(request), 2, " "));
}

std::string RowHeader(int row, bool failed) { return "Row: " + std::to_string(row) + (failed ? " failed:" : " succeeded:"); }

// A mode the runner does not know would otherwise end the run as a success
// that ran nothing.
void ShowUnknownMode(MessageBoxService& boxes, int mode) {
    ShowWarning(boxes, "The setting ProcessRemotely of the section Dorvix is " + std::to_string(mode) +
                           ": it must be 1 (process remotely) or 0 (process locally). Nothing was run." +
                           kMessageLineBreak + "Choose how to process in the Remote Processing tool and try again.");
}

}  // namespace

void ConvertDecimalSeparatorInLines(std::vector<std::string>& lines, SeparatorDirection direction,
                                    const NumberService& numbers) {
    // Where the locale writes decimal points the lines stay exactly as they are, leading blanks
    // included.
    if (numbers.WritesDecimalPoint()) return;
    const char from = direction == SeparatorDirection::CommaToPoint ? ',' : '.';
    const char to = direction == SeparatorDirection::CommaToPoint ? '.' : ',';
    for (auto& line : lines) {
        std::vector<std::string> words = SplitAt(line, " ");
        std::string joined;
        for (std::size_t i = 0; i < words.size(); ++i) {
            // The swap works on characters and does not look for numbers: with PointToComma the
            // words "a.b 0.5" become "a,b 0,5".
            ReplaceAll(words[i], from, to);
            joined += (i == 0 ? "" : " ") + words[i];
        }
        line = TrimLeadingBlanks(joined);
    }
}

int RequestRunner::RunRequests(const std::string& commandName, vel::VelAutomationServer& engine,
                               vel::MessageList& messages, const std::vector<std::string>& requests, std::string& title,
                               FailedRowView* failedRows, const LockList& lockList, int refreshWord, int refreshKind) {
    messages.RemoveAll();
    output_.clear();
    const auto started = std::chrono::steady_clock::now();
    runSeconds_ = 0;
    int result = kRunSucceeded;
    int lastFailedRow = 0;
    long requestId = 0;
    const int mode = GetProcessingMode(services_.settings, services_.registry, services_.boxes, services_.bundledEngineFolder);
    if (mode == kNoEngine) return kRunFailed;
    if (mode == kProcessRemotely) {
        result = SubmitRemotely(commandName, engine, requests, title, lockList, requestId);
    } else if (mode == kProcessLocally) {
        if (!RunLocally(commandName, engine, messages, requests, lockList, result, lastFailedRow)) return kRunFailed;
        RefreshCatalog(requests, refreshWord, refreshKind);
        services_.progress.Close();
    } else {
        ShowUnknownMode(services_.boxes, mode);
        return kRunFailed;
    }
    runSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (title.empty()) title = commandName;
    if (services_.settings.Read(settings::kRemoteSection, settings::kProcessRemotely, "0") != "1") {
        services_.reporter.ShowRunResult(title, result, output_, failedRows, lastFailedRow);
    } else if (requestId > 0) {
        MessageBox notice;
        notice.title = "Remote Processing";
        notice.text = "Your job (request ID# " + std::to_string(requestId) + ") is being processed remotely." +
                      kMessageLineBreak + "Use the Remote Processing tool to track job status and view results.";
        notice.icon = MessageIcon::Information;
        services_.boxes.Show(notice);
    }
    return result;
}

int RequestRunner::SubmitRemotely(const std::string& commandName, vel::VelAutomationServer& engine,
                                  const std::vector<std::string>& requests, const std::string& title,
                                  const LockList& lockList, long& requestId) {
    // The factory may be unset or may return null, and both end in the same warning. The submitter
    // lives just for this call.
    const std::unique_ptr<RemoteJobSubmitter> remote = services_.createRemote ? services_.createRemote() : nullptr;
    if (!remote) {
        ShowWarning(services_.boxes, "Remote processing is not available here: nothing was sent." +
                                         std::string(kMessageLineBreak) +
                                         "Turn off Process remotely in the Remote Processing tool to run locally.");
        return kRunFailed;
    }
    return remote->SubmitRemoteJob(commandName, engine, requests, title, lockList, requestId);
}

// False when the locks were refused: then nothing was sent.
bool RequestRunner::RunLocally(const std::string& commandName, vel::VelAutomationServer& engine,
                               vel::MessageList& messages, const std::vector<std::string>& requests,
                               const LockList& lockList, int& result, int& lastFailedRow) {
    // The manager is made only when there is something to lock; below, a null pointer means that
    // there is nothing to release.
    std::unique_ptr<ostrel::LockManager> locks;
    std::int32_t token = 0;
    if (!lockList.empty()) {
        locks = std::make_unique<ostrel::LockManager>();
        locks->BeginLocking(token);
        if (!AcquireLocks(lockList, *locks, services_.boxes, services_.catalogHold)) {
            // The token from BeginLocking has to be given back on this path as well, since the
            // closing code below is not reached.
            locks->EndLocking(token);
            return false;
        }
    }
    ProgressWindow& progress = services_.progress;
    progress.SetMessage(ResText(kProcessingRequest));
    // A batch shows its bar from the start. A single request gets one only if the engine reports
    // progress, through RequestProgress.
    if (requests.size() > 1) progress.SetShowProgressBar(true);
    progress.Show();
    // Lets the window handle its pending events before the engine calls occupy this thread.
    progress.ProcessEvents();
    progress.SetTopmost(true);

    // Sent once and ahead of the requests it is meant for; the result of the run depends on the
    // statuses of the requests alone.
    engine.Command(&messages, BuildPrecisionCommand(services_.settings));
    SendRequests(commandName, engine, messages, requests, result, lastFailedRow);
    // The locks cover the whole list of requests, failed ones included. They are freed in the
    // reverse order of taking: first the data, then the locking session.
    if (locks) {
        ReleaseLocks(lockList, *locks);
        locks->EndLocking(token);
    }
    return true;
}

void RequestRunner::SendRequests(const std::string& commandName, vel::VelAutomationServer& engine,
                                 vel::MessageList& messages, const std::vector<std::string>& requests, int& result,
                                 int& lastFailedRow) {
    const std::size_t n = requests.size();
    const float step = 100.0f / static_cast<float>(n);
    float sum = 0;
    for (std::size_t r = 1; r <= n; ++r) {
        if (services_.progress.CancelRequested()) {
            result = kRunCancelled;
            break;
        }
        const std::string line = commandName + " " + requests[r - 1];
        // While a row of a batch runs, the window names it.
        if (n > 1) {
            services_.progress.SetMessage(ResText(kProcessingRequest) + " row " + std::to_string(r) + " of " +
                                          std::to_string(n) + ": " + InputNameOf(requests[r - 1]));
        }
        int status = 0;
        {
            const RequestProgress telling(engine, services_.progress, 100.0 * static_cast<double>(r - 1) / n, 100.0 / n);
            status = engine.Command(&messages, line);
        }
        // A request that fails once Cancel was pressed is the one it stopped.
        const bool stopped = status != 0 && services_.progress.CancelRequested();
        if (n > 1 && !stopped) {
            sum += step;
            ShowPercentDone(static_cast<int>(NumberService::RoundHalfEven(sum)));
        }
        if (stopped) {
            result = kRunCancelled;
        } else if (status != 0) {
            result = kRunFailed;
            lastFailedRow = static_cast<int>(r);
        } else if (result == kRunSucceeded && HasWarning(messages)) {
            result = kRunWithWarnings;
        }
        AddOutputLines(n >= 2 ? RowHeader(static_cast<int>(r), status != 0) : std::string(), line, messages);
        if (stopped) break;
    }
}

void RequestRunner::ShowPercentDone(int percent) {
    services_.progress.SetMessage(ResText(kProcessingRequest) + " " + services_.numbers.FormatPercent(percent / 100.0));
    services_.progress.SetPercentComplete(percent);
    services_.progress.ProcessEvents();
}

// A request's lines: its header (none for a single request), the line, the
// engine's messages, which leave the list, and an empty line.
void RequestRunner::AddOutputLines(const std::string& header, const std::string& line, vel::MessageList& messages) {
    std::vector<std::string> lines;
    if (!header.empty()) lines.push_back(header);
    lines.push_back(line);
    for (int i = 0; i < messages.Count(); ++i) lines.push_back(messages.Element(i));
    ConvertDecimalSeparatorInLines(lines, SeparatorDirection::PointToComma, services_.numbers);
    output_.insert(output_.end(), lines.begin(), lines.end());
    output_.emplace_back();
    messages.RemoveAll();
}

// Without a catalog application there is nothing to refresh.
void RequestRunner::RefreshCatalog(const std::vector<std::string>& requests, int refreshWord, int refreshKind) {
    if (services_.catalog == nullptr) return;
    try {
        // A refresh word of 0 means that no single item is announced; otherwise it is the number
        // of the word in each request that names the updated item. The output folder is refreshed
        // in both cases.
        if (refreshWord != 0) {
            for (const auto& request : requests) services_.catalog->NotifyUpdated(GetWord(request, refreshWord, " "), refreshKind);
        }
        services_.catalog->RefreshFolder(services_.settings.GetOutputPath());
    } catch (...) {
        // the catalog's faults are not the run's
    }
}

}  // namespace quarnet
