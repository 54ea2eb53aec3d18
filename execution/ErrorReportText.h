#pragma once
// The messages of the common error reporter, by kind.

#include <string>

namespace quarnet {

std::string ErrorReportText(int kind, const std::string& formCaption);

}  // namespace quarnet
