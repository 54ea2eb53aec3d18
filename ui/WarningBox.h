#pragma once
// The common warning: title "Zandrel Warning", warning icon, OK only, in front.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace quarnet {

class MessageBoxService;

// "Zandrel Warning" stands under two ids (25004 and 20002); callers name the
// one their messages belong with.
inline constexpr std::int32_t kWarningTitleId = 25004;
inline constexpr std::int32_t kValidationWarningTitleId = 20002;

void ShowWarning(MessageBoxService& boxes, const std::string& text, std::int32_t titleId = kWarningTitleId);
// The texts of the ids joined by line breaks.
void ShowWarningTexts(MessageBoxService& boxes, std::initializer_list<std::int32_t> resourceIds,
                      std::int32_t titleId = kWarningTitleId);

}  // namespace quarnet
