#pragma once
// The words of a "Project Grid" line: input, output, projection file and the
// three options ("#" or missing for an unset one).

#include <optional>
#include <string>
#include <vector>

namespace vel {

enum class Resampling { Nearest, Bilinear, Cubic };

struct GridRequest {
    std::string input;
    std::string output;
    std::string projectionFile;
    Resampling resampling = Resampling::Nearest;
    std::optional<double> cellSize;
    std::optional<double> registerX;
    std::optional<double> registerY;

    // words[0] is GRID. Raises EngineError for a missing word, an unknown
    // method, a cell size that is not a positive number, or only one of X and Y.
    static GridRequest FromWords(const std::vector<std::string>& words);
    static const char* MethodName(Resampling resampling);
};

}  // namespace vel
