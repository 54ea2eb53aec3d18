/*
 * Turns script lines into grid rows and request texts into script lines, and tells whether a grid
 * still holds only its initial values. A line is recognised by its number of words alone, and the
 * words that come before the row's values are dropped.
 */
#include "batch/ScriptLines.h"

#include <algorithm>

#include "batch/BatchGridModel.h"
#include "common/TextSplit.h"
#include "request/RequestFields.h"

namespace quarnet {
namespace {
constexpr std::size_t kCoverLineWords = kRequestColumnCount - 2;
constexpr std::size_t kGridLineWords = kRequestColumnCount + 1;
}  // namespace

std::optional<std::vector<std::string>> RowValuesOfScriptLine(const std::string& line) {
    // Counted before the line is split: a long line of blanks is no row and
    // must not become millions of empty words.
    const auto count = static_cast<std::size_t>(std::count(line.begin(), line.end(), ' ')) + 1;
    // Five blanks make the 6 words of a Cover line, eight the 9 of a Grid line; two blanks in a
    // row count as an empty word between them.
    if (count != kCoverLineWords && count != kGridLineWords) return std::nullopt;
    const std::vector<std::string> words = SplitAt(line, " ");
    if (words.size() == kCoverLineWords) return std::vector<std::string>(words.begin() + 2, words.end());
    if (words.size() == kGridLineWords) return std::vector<std::string>(words.begin() + 1, words.end());
    return std::nullopt;
}

std::string ScriptLineOf(const std::string& toolWord, const std::string& request) { return toolWord + " " + request; }

bool IsGridUntouched(const BatchGridModel& grid) {
    // GetLastRow is one past the data rows, so 1 means none and 2 means just row 1.
    if (grid.GetLastRow() == 1) return true;
    if (grid.GetLastRow() != 2) return false;
    const auto values = grid.GetSelectedRowText(1);
    const auto defaults = grid.GetDefValColl();
    for (int column = 1; column <= grid.ColCount(); ++column) {
        // Grid columns count from 1, the two lists from 0.
        const std::string& value = values[static_cast<std::size_t>(column - 1)];
        if (value == defaults[static_cast<std::size_t>(column - 1)]) continue;
        if (!grid.ColRequired(column) && (IsUnsetOption(value) || value == "#")) continue;
        return false;
    }
    return true;
}

}  // namespace quarnet
