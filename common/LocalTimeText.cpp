/*
 * Formats the current local time as 19 characters, which fit the 32-byte buffer with its
 * terminator.
 */
#include "common/LocalTimeText.h"

#include <ctime>

namespace quarnet {

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

}  // namespace quarnet
