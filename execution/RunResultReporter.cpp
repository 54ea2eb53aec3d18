/*
 * Turns the result code of a run into what the user sees: nothing, or a question that can lead to
 * the output text. A failed row is marked in the grid after that, whatever the answer was.
 */
#include "execution/RunResultReporter.h"

#include "batch/BatchGridModel.h"
#include "common/ResourceLibrary.h"
#include "datasets/ToolSettings.h"
#include "execution/OutputView.h"
#include "ui/MessageBoxService.h"
#include "ui/MousePointerService.h"

namespace quarnet {
namespace {
// These values must stay equal to the constants of the same names in RequestRunner.h, which
// produces the codes.
constexpr int kRunWithWarnings = 1;
constexpr int kRunFailed = 2;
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

void RunResultReporter::ShowRunResult(const std::string& title, int result, const std::vector<std::string>& outputLines,
                                      BatchGridModel* grid, int lastFailedRow) {
    if (result != kRunWithWarnings && result != kRunFailed) return;
    if (AskToSeeMessages(result == kRunWithWarnings ? 23711 : 23714, title)) {
        // The user needs an arrow while reading; the hourglass returns once the modal view has
        // closed.
        pointer_.SetArrow();
        output_.ShowModal(OutputText(outputLines));
        pointer_.SetHourglass();
    }
    if (result == kRunFailed && grid != nullptr && lastFailedRow >= 1) grid->HighLightRow(lastFailedRow);
}

}  // namespace quarnet
