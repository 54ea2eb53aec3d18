#pragma once
// The finishing of a request list before it is run: decimal commas of the
// numeric words made points, and coverage requests cut to their four words.

#include <optional>
#include <string>
#include <vector>

namespace quarnet {

class NumberService;

using RequestList = std::optional<std::vector<std::string>>;

enum class DecimalDirection { CommaToPoint, PointToComma };

// In a locale that writes decimal commas, the first comma (or point) of the
// word at position (from 1) becomes a point (or comma), in the first request
// only or in all of them.
void ConvertDecimalSeparatorInWord(RequestList& requests, int position, const std::string& separator,
                                   DecimalDirection direction, bool firstOnly, const NumberService& numbers);

// A request whose first word is exactly "Cover" becomes a blank and its first
// four words: " Cover IN OUT PRJ".
void CutCoverageRequests(RequestList& requests);

// Both steps, as OK applies them to every request list.
void FinishRequests(RequestList& requests, const NumberService& numbers);

}  // namespace quarnet
