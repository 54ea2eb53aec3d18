#pragma once
// The parameter lines of a section read by the lines of its projection's
// form: which form the lines fit, and the value of each line.

#include <string>
#include <vector>

#include "platform/engine/prj/ProjectionTable.h"

namespace vel::prj {

struct ParameterValue {
    const LineSpec* spec = nullptr;
    std::string text;    // the line without its comment; "" for an optional line left out
    double value = 0;    // degrees, metres, the number, or the index of the word
};

// The form of the entry that the lines fit; raises vel::EngineError naming
// the projection when none does, or when the form cannot be expressed.
const ProjectionForm& SelectForm(const ProjectionEntry& entry, const std::vector<std::string>& lines);
// The values of the lines; raises vel::EngineError naming the line that
// cannot be read and what it should hold.
std::vector<ParameterValue> ReadValues(const ProjectionEntry& entry, const ProjectionForm& form,
                                       const std::vector<std::string>& lines);

}  // namespace vel::prj
