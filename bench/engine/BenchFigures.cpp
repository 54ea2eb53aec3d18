/*
 * Gives the benchmarks a median over their rounds, the machine's load as text, and a folder to
 * work in.
 */
#include "bench/engine/BenchFigures.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quarnet::bench {

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    // This sorts a copy, so the caller's rounds keep their order; an even count averages the
    // middle two: 1, 2, 4, 9 gives 3.
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string LoadAverage() {
    double load[3] = {};
    if (getloadavg(load, 3) != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

std::filesystem::path MakeWorkFolder(const std::filesystem::path& given, const std::string& prefix) {
    const std::filesystem::path work =
        given.empty() ? std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid())) : given;
    // A folder that already exists is accepted and its contents stay.
    std::filesystem::create_directories(work);
    return work;
}

}  // namespace quarnet::bench
