/*
 * Reads a projection file whole, but refuses one above the size limit. The size is tested before
 * reading to turn large files away early, and again afterwards.
 */
#include "platform/engine/prj/ProjectionFileText.h"

#include <fstream>

#include "platform/engine/EngineError.h"
#include "platform/engine/ProjectionFileLimit.h"

namespace vel::prj {
namespace {

[[noreturn]] void TooLarge(const std::string& named, const std::string& holds) {
    throw EngineError(named + " is too large: it holds " + holds + ", and a projection file holds at most " +
                      std::to_string(kLargestProjectionFileBytes) + " bytes");
}

}  // namespace

std::string ReadProjectionText(const std::filesystem::path& path, const std::string& named) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kLargestProjectionFileBytes) TooLarge(named, std::to_string(size) + " bytes");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw EngineError(named + " cannot be read");
    std::string text;
    if (!ReadUpToLimit(file, ec ? 0 : size, text)) throw EngineError(named + " cannot be read");
    // Catches a file whose size could not be told beforehand, or that grew since; the exact size
    // is unknown here, so the message gives none.
    if (text.size() > kLargestProjectionFileBytes) TooLarge(named, "more than that");
    return text;
}

}  // namespace vel::prj
