#include "execution/RunResultReporter.h"

#include "datasets/ToolSettings.h"
#include "execution/FailedRowView.h"
#include "execution/OutputView.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"
#include "ui/MousePointerService.h"

namespace quarnet {
namespace {
constexpr int kRunWithWarnings = 1;
constexpr int kRunFailed = 2;
constexpr int kRunCancelled = 3;
constexpr int kRunWasCancelled = 23721;
constexpr int kZandrelWarning = 25004;
}  // namespace

std::string OutputText(const std::vector<std::string>& outputLines) {
    std::string text;
    // The lines "a" and "b" become CR LF, a, CR LF, b; an empty list gives an empty text.
    for (const auto& line : outputLines) text += kMessageLineBreak + line;
    return text;
}

bool RunResultReporter::AskToSeeMessages(int firstTextId, const std::string& title) {
    MessageBox box;
    box.title = ResText(23713);
    box.text = ResText(firstTextId) + title + ResText(23712) + kMessageLineBreak + ResText(23709);
    box.icon = MessageIcon::None;
    box.buttons = MessageButtons::YesNo;
    box.foreground = settings_.AlwaysOnTop();
    return boxes_.Show(box) == MessageAnswer::Yes;
}

// The user stopped the run: no error, but the messages of the rows that ran are offered.
bool RunResultReporter::AskToSeeMessagesOfCancelledRun() {
    MessageBox box;
    box.title = ResText(kZandrelWarning);
    box.text = ResText(kRunWasCancelled) + kMessageLineBreak + ResText(23709);
    box.icon = MessageIcon::Warning;
    box.buttons = MessageButtons::YesNo;
    box.foreground = true;
    return boxes_.Show(box) == MessageAnswer::Yes;
}

void RunResultReporter::ShowRunResult(const std::string& title, int result, const std::vector<std::string>& outputLines,
                                      FailedRowView* failedRows, int lastFailedRow) {
    if (result != kRunWithWarnings && result != kRunFailed && result != kRunCancelled) return;
    const bool see = result == kRunCancelled ? AskToSeeMessagesOfCancelledRun()
                                             : AskToSeeMessages(result == kRunWithWarnings ? 23711 : 23714, title);
    if (see) {
        pointer_.SetArrow();
        output_.ShowModal(OutputText(outputLines));
        pointer_.SetHourglass();
    }
    // Rows that failed before the cancel are marked as in a failed run.
    if (result != kRunWithWarnings && failedRows != nullptr && lastFailedRow >= 1) failedRows->ShowFailedRow(lastFailedRow);
}

}  // namespace quarnet
