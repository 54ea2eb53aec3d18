#pragma once
// The precision a projected coverage is written in, from the engine's
// precision rules. A projected coverage is derived data: the derived rule
// decides, SINGLE and DOUBLE as they say, HIGHEST and LOWEST the highest and
// lowest precision of the inputs, which for one input is its own.

#include <string>

#include "platform/engine/coverage/CoverageTypes.h"

namespace vel {

struct PrecisionRules {
    std::string newData = "SINGLE";      // SINGLE or DOUBLE
    std::string derivedData = "HIGHEST";  // HIGHEST, LOWEST, SINGLE or DOUBLE
};

coverage::Precision DerivedPrecision(const PrecisionRules& rules, coverage::Precision input);

}  // namespace vel
