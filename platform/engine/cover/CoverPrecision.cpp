#include "platform/engine/cover/CoverPrecision.h"

namespace vel {

coverage::Precision DerivedPrecision(const PrecisionRules& rules, coverage::Precision input) {
    if (rules.derivedData == "SINGLE") return coverage::Precision::Single;
    if (rules.derivedData == "DOUBLE") return coverage::Precision::Double;
    return input;  // HIGHEST and LOWEST of a single input
}

}  // namespace vel
