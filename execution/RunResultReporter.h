#pragma once
// Tells the user how a local run ended: nothing on success; a question
// whether to see the engine's messages on warnings or failure, and for a
// failed batch the failed row marked where the requests came from; for a run the user
// cancelled, that it was cancelled.

#include <string>
#include <vector>

namespace quarnet {

class FailedRowView;
class MessageBoxService;
class MousePointerService;
class OutputView;
class ToolSettings;

// Every output line preceded by CR LF, so the text begins with a line break.
std::string OutputText(const std::vector<std::string>& outputLines);

class RunResultReporter {
public:
    RunResultReporter(MessageBoxService& boxes, OutputView& output, MousePointerService& pointer,
                      const ToolSettings& settings)
        : boxes_(boxes), output_(output), pointer_(pointer), settings_(settings) {}

    void ShowRunResult(const std::string& title, int result, const std::vector<std::string>& outputLines,
                       FailedRowView* failedRows, int lastFailedRow);

private:
    bool AskToSeeMessages(int firstTextId, const std::string& title);
    bool AskToSeeMessagesOfCancelledRun();

    MessageBoxService& boxes_;
    OutputView& output_;
    MousePointerService& pointer_;
    const ToolSettings& settings_;
};

}  // namespace quarnet
