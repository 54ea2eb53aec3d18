#pragma once
// Small text rules shared by the projection-file reader, the section
// translator and the prj.adf reader. Numbers are read in the C locale: a
// projection file is data, not something typed into a localised dialog.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vel::prj {

// Without leading and trailing blanks, tabs and line ends.
std::string Trim(std::string_view text);
// Trimmed, every run of blanks and tabs inside made one blank.
std::string CollapseBlanks(std::string_view text);
// The words of a text, split at blanks and tabs.
std::vector<std::string> Words(std::string_view text);
// The text before the first "/*", trimmed and collapsed.
std::string WithoutComment(std::string_view text);
// The text after the first "/*", trimmed; empty when there is none.
std::string CommentOf(std::string_view text);

// A keyword line: its first word upper-cased, and the rest (comment cut off,
// collapsed).
struct KeywordLine {
    std::string keyword;
    std::string value;
};
KeywordLine SplitKeywordLine(std::string_view line);

// The whole text as one number (an optional sign, digits, a decimal point, an
// exponent); nothing when it is anything else.
std::optional<double> ParseNumber(std::string_view text);
// Degrees, minutes and seconds separated by blanks ("-96 30 00"), or fewer
// words; the sign of the degrees applies to the whole angle, also for "-0 30".
// Nothing when a word is not a number, or minutes or seconds lie outside 0-60.
std::optional<double> ParseDms(std::string_view text);
// The angle as prj.adf writes it: "D M S" when that is exact to a
// ten-thousandth of a second, otherwise decimal degrees; an angle between -1
// and 0 is always written in decimal, since "-0 30 0" loses its sign in GDAL.
std::string FormatDms(double degrees);
// Shortest text that reads back as the same double, in fixed notation unless
// the number is very large or small.
std::string ShortestNumber(double value);
// The same with a decimal point always ("10000000.0"), as prj.adf writes.
std::string FormatNumber(double value);

}  // namespace vel::prj
