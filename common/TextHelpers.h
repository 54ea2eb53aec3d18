#pragma once
// The four helpers through which the tool splits every text: projection file
// lines, command and lock lines, batch script lines, paths and type lists.

#include <string>
#include <string_view>

namespace quarnet {

// Word number index (from 1) of text split at every separator; adjacent
// separators give empty words. Empty when text is blank or index is past the end.
std::string GetWord(std::string_view text, int index, std::string_view separator);

// Number of words of the same split; 0 for a blank text.
int CountWords(std::string_view text, std::string_view separator);

// Everything after the first occurrence of key (case-insensitive), untrimmed;
// empty when key does not occur.
std::string GetTextAfter(std::string_view text, std::string_view key);

// Runs of blanks become one blank; tabs are left alone.
std::string CollapseSpaces(std::string_view text);

}  // namespace quarnet
