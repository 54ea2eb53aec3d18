#pragma once
// The host family's layout values: window and control sizes by id, in twips.

#include <optional>

namespace zandrel {

class LayoutValues {
public:
    // The value of the id; none for an id the library does not hold.
    static std::optional<double> ValueById(int id);
};

}  // namespace zandrel
