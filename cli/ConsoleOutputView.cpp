#include "cli/ConsoleOutputView.h"

#include "common/TextSplit.h"
#include "ui/MessageBoxService.h"

namespace quarnet::cli {

void ConsoleOutputView::ShowModal(const std::string& outputText) {
    // The text begins with a line break before its first line.
    const auto lines = SplitAt(outputText, kMessageLineBreak);
    for (std::size_t i = 1; i < lines.size(); ++i) out_ << lines[i] << '\n';
}

}  // namespace quarnet::cli
