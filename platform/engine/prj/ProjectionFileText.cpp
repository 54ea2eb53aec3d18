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
    // One byte past the limit, so that a file that grew since its size was
    // taken is refused as well.
    std::string text(kLargestProjectionFileBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) throw EngineError(named + " cannot be read");
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kLargestProjectionFileBytes) TooLarge(named, "more than that");
    text.shrink_to_fit();
    return text;
}

}  // namespace vel::prj
