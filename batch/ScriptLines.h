#pragma once
// The request lines of a batch script as grid rows. A line split at single
// blanks is a Cover line of 6 words (the tool word, the empty word its
// request's leading blank leaves, Cover, input, output, projection file) or a
// Grid line of 9 (the tool word, Grid, input, output, projection file,
// method, cell size, X and Y register, "#" for a value left out). The first
// word is not looked at, so a line whose shape fits is taken whatever it
// starts with.

#include <optional>
#include <string>
#include <vector>

namespace quarnet {

class BatchGridModel;

// The row values of the line, the words as they are: words 3 to 6 of a
// Cover line, 2 to 9 of a Grid line; none for a line of another shape.
std::optional<std::vector<std::string>> RowValuesOfScriptLine(const std::string& line);

// The line of a request text, as a script holds it: the tool word, a blank
// and the request.
std::string ScriptLineOf(const std::string& toolWord, const std::string& request);

// True when the grid holds nothing of the user's yet: no data row, or one
// whose every cell holds its column's default, an optional one possibly
// also its unset text or "#".
bool IsGridUntouched(const BatchGridModel& grid);

}  // namespace quarnet
