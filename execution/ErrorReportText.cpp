#include "execution/ErrorReportText.h"

#include "ui/ErrorReporter.h"
#include "ui/MessageBoxService.h"

namespace quarnet {

std::string ErrorReportText(int kind, const std::string& formCaption) {
    switch (kind) {
        case ErrorReporter::kBrowsing: return "An error occurred while browsing for data.";
        case ErrorReporter::kDragDrop: return "An error occurred during the drag/drop operation.";
        default: break;
    }
    return "An error occurred while running '" + formCaption + "'." + kMessageLineBreak + "Unloading the tool.";
}

}  // namespace quarnet
