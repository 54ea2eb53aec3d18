#pragma once
// The common warning: title "Zandrel Warning", warning icon, OK only, in front.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace quarnet {

class MessageBoxService;

void ShowWarning(MessageBoxService& boxes, const std::string& text);
// The texts of the ids joined by line breaks.
void ShowWarningTexts(MessageBoxService& boxes, std::initializer_list<std::int32_t> resourceIds);

}  // namespace quarnet
