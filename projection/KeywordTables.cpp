/*
 * Builds the keyword lists from fixed id ranges of the resource texts and finds values in them by
 * a linear, case-blind search.
 */
#include "projection/KeywordTables.h"

#include <cstdint>

#include "common/AsciiText.h"
#include "resources/ResourceLibrary.h"

namespace quarnet {
namespace {

// Both ends are included: 2550 to 2553 in steps of 1 gives four texts.
std::vector<std::string> LoadRange(std::int32_t first, std::int32_t last, std::int32_t step) {
    std::vector<std::string> list;
    for (std::int32_t id = first; id <= last; id += step) list.push_back(ResText(id));
    return list;
}

}  // namespace

KeywordTables KeywordTables::LoadFromResources() {
    KeywordTables tables;
    tables.Projections = LoadRange(2069, 2169, 2);
    // Interleaved with the names: entry 1 pairs id 2071 with id 2072, and both lists hold 51
    // entries.
    tables.PrjParameters = LoadRange(2070, 2170, 2);
    tables.Spheroids = LoadRange(2448, 2510, 2);
    tables.Datums = LoadRange(1612, 2068, 2);
    tables.Quadrants = LoadRange(2550, 2553, 1);
    tables.Units = LoadRange(2570, 2576, 1);
    return tables;
}

std::optional<std::size_t> KeywordTables::Find(const std::vector<std::string>& table, std::string_view value) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (EqualsIgnoreCase(table[i], value)) return i;
    }
    return std::nullopt;
}

}  // namespace quarnet
