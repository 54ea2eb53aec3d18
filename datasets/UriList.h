#pragma once
// A "text/uri-list" as a file manager drags it: the local paths of its
// file: URIs, in order. Comment lines, other schemes and other hosts are left
// out; percent escapes are decoded.

#include <string>
#include <vector>

namespace quarnet {

inline constexpr const char* kUriListMimeType = "text/uri-list";

std::vector<std::string> LocalPathsOfUriList(const std::string& uriList);

}  // namespace quarnet
