#pragma once
// Case folding and blank trimming for the tool's texts. Keywords, dataset names
// and setting names compare with ASCII case folding only: bytes outside A-Z/a-z
// (UTF-8 included) are never changed.

#include <cstddef>
#include <string>
#include <string_view>

namespace quarnet {

char ToUpperAscii(char c);
char ToLowerAscii(char c);
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Position of the first occurrence of key in text, ignoring case; npos when absent.
std::size_t FindIgnoreCase(std::string_view text, std::string_view key);

// Blanks are spaces only: tabs and other white space are kept.
std::string TrimBlanks(std::string_view text);
std::string TrimLeadingBlanks(std::string_view text);
std::string TrimTrailingBlanks(std::string_view text);
bool IsBlank(std::string_view text);

// Control characters (below 32, and 127): a name holding one cannot be typed,
// shown or sent to the engine as it is.
bool HasControlCharacter(std::string_view text);
// The text with each control character written out: \t, \n, \r or \xNN.
std::string ShowControlCharacters(std::string_view text);

}  // namespace quarnet
