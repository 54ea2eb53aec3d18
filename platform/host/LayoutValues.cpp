#include "platform/host/LayoutValues.h"

#include <array>
#include <utility>

namespace zandrel {

std::optional<double> LayoutValues::ValueById(int id) {
    static constexpr std::array<std::pair<int, double>, 12> values = {{
        // the output-messages window: width, OK left and width, text box left and width, label left and width
        {91, 6450}, {92, 5205}, {93, 1095}, {94, 60}, {95, 6210}, {96, 60}, {97, 4000},
        // the progress window: width, bar left and width, label left and width
        {137, 3615}, {138, 120}, {139, 3375}, {140, 120}, {141, 3375},
    }};
    for (const auto& [known, value] : values) {
        if (known == id) return value;
    }
    return std::nullopt;
}

}  // namespace zandrel
