/*
 * Both functions end in one box shown through the caller's service, with whatever MessageBox
 * defaults to apart from title and text.
 */
#include "ui/WarningBox.h"

#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"

namespace quarnet {
void ShowWarning(MessageBoxService& boxes, const std::string& text, std::int32_t titleId) {
    MessageBox box;
    box.title = ResText(titleId);
    box.text = text;
    boxes.Show(box);
}

void ShowWarningTexts(MessageBoxService& boxes, std::initializer_list<std::int32_t> resourceIds,
                      std::int32_t titleId) {
    std::string text;
    for (const auto id : resourceIds) {
        // Tests the text so far, so leading texts that are empty add no line break.
        if (!text.empty()) text += kMessageLineBreak;
        text += ResText(id);
    }
    ShowWarning(boxes, text, titleId);
}

}  // namespace quarnet
