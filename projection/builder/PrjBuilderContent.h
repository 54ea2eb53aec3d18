#pragma once
// The text of the builder's content window (UTF-8, CR LF line breaks): a
// keyword inserted at the caret, the content seeded from a dataset's own
// projection, and the text of the saved file.

#include <cstddef>
#include <string>
#include <string_view>

namespace quarnet {

struct ContentEdit {
    std::string text;
    std::size_t caret = 0;
};

// The keyword and one blank inserted at the caret on a line of their own
// beginning there: blank content becomes the keyword alone; at the start of
// the content the old text follows on the next line; elsewhere a line break
// comes first unless the caret starts a line. The caret ends after the blank.
ContentEdit InsertKeyword(std::string_view text, std::size_t caret, std::string_view keyword);

// INPUT, the lines of a dataset's projection and OUTPUT, each on a line of
// its own, whatever line breaks the projection's file used.
std::string SeededContent(std::string_view projectionText);

// Every line break (CR LF, LF or CR alone) as CR LF.
std::string WithContentLineBreaks(std::string_view text);

// What the saved file holds: the content followed by a line break, with the
// platform's line breaks.
std::string SavedFileText(std::string_view content);

}  // namespace quarnet
