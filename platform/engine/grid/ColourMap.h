#pragma once
// The colour map a grid carries: a colour for each cell value it names.

#include <cstdint>
#include <vector>

namespace vel::grid {

struct ColourEntry {
    int value = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

using ColourMap = std::vector<ColourEntry>;

}  // namespace vel::grid
