#pragma once
// Reading GDAL's own data files (gt_datum.csv, stateplane.csv, ...), found
// where GDAL finds them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vel::prj {

// The data file, or nothing when GDAL cannot find it.
std::optional<std::filesystem::path> FindGdalDataFile(const char* name);
// The lines of the file, line ends removed; empty when it cannot be read.
std::vector<std::string> ReadDataLines(const std::filesystem::path& path);
// The fields of a comma-separated line; double quotes protect commas.
std::vector<std::string> SplitCsvLine(const std::string& line);

}  // namespace vel::prj
