#pragma once
// The host family's words for each status a server job gives: a first line
// and a second (empty for some), the texts 26019 to 26046 of its common
// resources.

#include <string>
#include <utility>

namespace zandrel::remote {

std::pair<std::string, std::string> ServerErrorText(int status);

}  // namespace zandrel::remote
