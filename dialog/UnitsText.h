#pragma once
// The units label of a grid: the units its projection is written in, as the
// dialog shows them beside the cell size and register boxes.

#include <string>

namespace vel {
class VelAutomationServer;
}

namespace quarnet {

class NumberService;

// The label of a units text, an engine units word or a number of units per meter.
std::string UnitsLabelOf(const std::string& unitsText, const NumberService& numbers);

// The units text of the dataset: the unit of a coverage's own projection
// when the path opens as a coverage, else what the engine describes.
std::string DatasetUnitsText(const std::string& path, vel::VelAutomationServer& engine);

}  // namespace quarnet
