#include "platform/engine/grid/GridGeometry.h"

namespace vel::grid {
namespace {

std::string ThreeDigits(int number) {
    std::string digits = std::to_string(number);
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

}  // namespace

int TileCount(int cells, int tileSize) {
    return static_cast<int>((static_cast<long long>(cells) + tileSize - 1) / tileSize);
}

std::string TileBaseName(int tileColumn, int tileRow) {
    // The first two tile rows end in 001 and 000; the others use the z prefix.
    if (tileRow == 0) return "w" + ThreeDigits(tileColumn + 1) + "001";
    if (tileRow == 1) return "w" + ThreeDigits(tileColumn + 1) + "000";
    return "z" + ThreeDigits(tileColumn + 1) + ThreeDigits(tileRow - 1);
}

}  // namespace vel::grid
