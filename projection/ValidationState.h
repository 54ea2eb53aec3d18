#pragma once
// What a validation run leaves behind. Each owner (the main dialog, the
// projection file builder) keeps its own copy.

#include <string>

namespace quarnet {

struct ValidationState {
    std::string InputProjection;   // as spelled in the Projections table
    std::string OutputProjection;
    int DatumCount = 0;            // valid DATUM lines of both sections in the current run
    bool UtmZoneValid = false;     // in the current section
    bool StateplaneZoneValid = false;
};

}  // namespace quarnet
