#pragma once
// Text files written by other programs may be in an 8-bit code page rather
// than UTF-8; such text is taken as Latin-1 so that every byte survives.

#include <string>
#include <string_view>

namespace quarnet {

bool IsValidUtf8(std::string_view bytes);
std::string Latin1ToUtf8(std::string_view bytes);
// UTF-8 as it is; anything else decoded as Latin-1.
std::string DecodeTextFile(std::string_view bytes);

}  // namespace quarnet
