#pragma once
// Small path helpers for the remembered folders. Text only: the file system is
// never consulted.

#include <string>
#include <string_view>

namespace quarnet {

// The text after the last separator, trimmed of blanks; "" for a blank path.
std::string GetLastPathPart(std::string_view path);
// The path before the separator of its last part; a name directly under the
// root keeps the root ("/cov1" gives "/"). "" for a blank path or a bare name.
std::string GetParentFolder(std::string_view path);
// The text with its first character upper-cased.
std::string CapitalizeFirst(std::string_view text);

}  // namespace quarnet
