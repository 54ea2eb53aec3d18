/*
 * Locates GDAL's data files through GDAL's own search and cuts them into lines and fields. Fields
 * are not trimmed; callers do that.
 */
#include "platform/engine/prj/GdalDataFiles.h"

#include <cpl_conv.h>

#include <fstream>

namespace vel::prj {

std::optional<std::filesystem::path> FindGdalDataFile(const char* name) {
    // GDAL owns the returned text and may reuse it at the next search, so it is copied into a path
    // at once.
    const char* found = CPLFindFile("gdal", name);
    if (found == nullptr) return std::nullopt;
    return std::filesystem::path(found);
}

std::vector<std::string> ReadDataLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    // Binary mode keeps line ends alike on every platform; the CR is removed below.
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> SplitCsvLine(const std::string& line) {
    // Starting with one field, an empty line gives one empty field and "a,,b" gives three.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            // Quotes only switch the state and are not kept.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace vel::prj
