#pragma once
// Carries out one press of OK: local or remote, locks around the run, the
// progress window, the precision line and one engine line per request, the
// engine's messages collected, the catalog refreshed and the outcome reported.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "execution/DataLocks.h"

namespace vel {
class MessageList;
class VelAutomationServer;
}  // namespace vel

namespace quarnet {

class FailedRowView;
class CatalogApplication;
class MessageBoxService;
class NumberService;
class ProgressWindow;
class RegistryAccess;
class RemoteJobSubmitter;
class RunResultReporter;
class ToolSettings;

inline constexpr int kRunSucceeded = 0;
inline constexpr int kRunWithWarnings = 1;
inline constexpr int kRunFailed = 2;
// Cancel in the progress window stopped the run: the request it stopped left
// nothing, and no request after it ran. The dialog stays open.
inline constexpr int kRunCancelled = 3;

struct RunServices {
    MessageBoxService& boxes;
    ProgressWindow& progress;
    RunResultReporter& reporter;
    const ToolSettings& settings;
    const RegistryAccess& registry;
    const NumberService& numbers;
    // Makes the remote submitter when a run goes to a server; may be none.
    std::function<std::unique_ptr<RemoteJobSubmitter>()> createRemote;
    CatalogApplication* catalog = nullptr;
    CatalogHold* catalogHold = nullptr;
    std::string bundledEngineFolder;  // see GetProcessingMode
};

enum class SeparatorDirection { CommaToPoint, PointToComma };

// In a locale that writes decimal commas, every word of every line has its
// commas made points (or its points commas); lines lose their leading blanks.
void ConvertDecimalSeparatorInLines(std::vector<std::string>& lines, SeparatorDirection direction,
                                    const NumberService& numbers);

class RequestRunner {
public:
    explicit RequestRunner(RunServices services) : services_(services) {}

    int RunRequests(const std::string& commandName, vel::VelAutomationServer& engine, vel::MessageList& messages,
                    const std::vector<std::string>& requests, std::string& title, FailedRowView* failedRows,
                    const LockList& lockList, int refreshWord, int refreshKind);

    // The output lines of the last run, as ShowRunResult got them.
    const std::vector<std::string>& OutputLines() const { return output_; }
    // How long the last run took to run or send its requests, without the
    // time the user then took over the question about its messages.
    double RunSeconds() const { return runSeconds_; }

private:
    double runSeconds_ = 0;
    int SubmitRemotely(const std::string& commandName, vel::VelAutomationServer& engine,
                       const std::vector<std::string>& requests, const std::string& title, const LockList& lockList,
                       long& requestId);
    bool RunLocally(const std::string& commandName, vel::VelAutomationServer& engine, vel::MessageList& messages,
                    const std::vector<std::string>& requests, const LockList& lockList, int& result,
                    int& lastFailedRow);
    void SendRequests(const std::string& commandName, vel::VelAutomationServer& engine, vel::MessageList& messages,
                      const std::vector<std::string>& requests, int& result, int& lastFailedRow);
    void ShowPercentDone(int percent);
    void AddOutputLines(const std::string& header, const std::string& line, vel::MessageList& messages);
    void RefreshCatalog(const std::vector<std::string>& requests, int refreshWord, int refreshKind);

    RunServices services_;
    std::vector<std::string> output_;
};

}  // namespace quarnet
