#pragma once
// The words of a "Project Cover" line: input coverage, output coverage and
// projection file.

#include <string>
#include <vector>

namespace vel {

struct CoverRequest {
    std::string input;
    std::string output;
    std::string projectionFile;

    // words[0] is COVER. Raises EngineError for a missing or extra word.
    static CoverRequest FromWords(const std::vector<std::string>& words);
};

}  // namespace vel
