#pragma once
// The six keyword tables against which projection files are checked. Each is
// an ordered list of resource texts; a look-up takes the first entry equal to
// the value, ignoring case, so appended copies of entries change nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnet {

struct KeywordTables {
    std::vector<std::string> Projections;
    std::vector<std::string> PrjParameters;  // accepted parameter-line counts, parallel to Projections
    std::vector<std::string> Spheroids;
    std::vector<std::string> Datums;
    std::vector<std::string> Quadrants;
    std::vector<std::string> Units;

    // Fills the tables from their id ranges of the resource library, in the
    // order the dialog loads them.
    static KeywordTables LoadFromResources();

    // Position of the first entry equal to value, ignoring case.
    static std::optional<std::size_t> Find(const std::vector<std::string>& table, std::string_view value);
};

}  // namespace quarnet
