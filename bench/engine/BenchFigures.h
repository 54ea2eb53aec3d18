#pragma once
// What every benchmark prints or keeps its files in: the median of its
// rounds, the machine's load, and its work folder.

#include <filesystem>
#include <string>
#include <vector>

namespace quarnet::bench {

// The median; 0 for no values.
double Median(std::vector<double> values);
// The load averages of the last 1, 5 and 15 minutes, or "unknown".
std::string LoadAverage();
// The folder given, or a new one named prefix-PID in the temporary folder; made.
std::filesystem::path MakeWorkFolder(const std::filesystem::path& given, const std::string& prefix);

}  // namespace quarnet::bench
