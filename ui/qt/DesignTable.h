#pragma once
// A form's design table lists every control but the form itself in the order
// of the form's control enum (the form is 0), so that an id finds its row by
// position.

#include <cstddef>

namespace quarnet {

template <typename Row, std::size_t N>
constexpr bool ListsEveryControlInOrder(const Row (&rows)[N], std::size_t controlCount) {
    if (N + 1 != controlCount) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].id) != i + 1) return false;
    }
    return true;
}

}  // namespace quarnet
