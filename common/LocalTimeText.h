#pragma once
// The time now on this machine's clock, as the tool writes it into its
// records: "YYYY-MM-DD HH:MM:SS".

#include <string>

namespace quarnet {

std::string LocalTimeText();

}  // namespace quarnet
