#include "ui/WarningBox.h"

#include "common/ResourceLibrary.h"
#include "ui/MessageBoxService.h"

namespace quarnet {
namespace {
constexpr std::int32_t kWarningTitleId = 25004;
}

void ShowWarning(MessageBoxService& boxes, const std::string& text) {
    MessageBox box;
    box.title = ResText(kWarningTitleId);
    box.text = text;
    boxes.Show(box);
}

void ShowWarningTexts(MessageBoxService& boxes, std::initializer_list<std::int32_t> resourceIds) {
    std::string text;
    for (const auto id : resourceIds) {
        if (!text.empty()) text += kMessageLineBreak;
        text += ResText(id);
    }
    ShowWarning(boxes, text);
}

}  // namespace quarnet
