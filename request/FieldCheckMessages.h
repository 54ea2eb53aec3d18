#pragma once
// The messages of the dialog's own field checks (cell size and register
// point); the dataset and projection file checks bring their own.

#include <cstdint>

#include "resources/ResourceLibrary.h"
#include "ui/WarningBox.h"

namespace quarnet {

inline constexpr std::int32_t kYNeedsX = 20007;  // a Y register point must go with the X one
inline constexpr std::int32_t kXNeedsY = 20008;
inline constexpr std::int32_t kRegisterNotNumeric = 20013;
inline constexpr std::int32_t kCellSizeNotNumeric = 20014;

inline void WarnOfField(MessageBoxService& boxes, std::int32_t id) {
    ShowWarning(boxes, ResText(id), kValidationWarningTitleId);
}

}  // namespace quarnet
