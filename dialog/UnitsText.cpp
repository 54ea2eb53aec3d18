#include "dialog/UnitsText.h"

#include <cmath>

#include "common/AsciiText.h"
#include "common/NumberService.h"
#include "datasets/PathHelpers.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "platform/objects/CoverageProjection.h"
#include "resources/ResourceLibrary.h"

namespace quarnet {
namespace {

constexpr std::int32_t kUndefinedUnits = 23606;
constexpr std::int32_t kDecimalDegrees = 23607;
constexpr std::int32_t kMeters = 23608;
constexpr std::int32_t kFeet = 23609;
constexpr std::int32_t kCentimeters = 23610;
constexpr std::int32_t kMillimeters = 23611;
constexpr std::int32_t kKilometers = 23612;
constexpr std::int32_t kInches = 23613;
constexpr std::int32_t kMiles = 23614;
constexpr std::int32_t kNauticalMiles = 23615;
constexpr std::int32_t kYards = 23616;
constexpr std::int32_t kUnitsPerMeter = 23617;

// Units per meter: exact values and ranges of the common units.
std::string LabelOfUnitsPerMeter(double v, const std::string& trimmed) {
    if (v == 100) return ResText(kCentimeters);
    if (v == 1000) return ResText(kMillimeters);
    if (v == 0.001) return ResText(kKilometers);
    if (v >= 39.37 && v < 39.38) return ResText(kInches);
    // A mile is 1609.344 m, so 1 / 1609.344 = 0.00062137 falls inside; the range accepts factors
    // written with different rounding.
    if (v >= 0.0006213 && v < 0.0006215) return ResText(kMiles);
    if (v >= 0.00053994 && v < 0.00053996) return ResText(kNauticalMiles);
    if (v == 1.094) return ResText(kYards);
    // Any other factor keeps its own digits: "3.28" comes out as "3.28" followed directly by the
    // resource text.
    return trimmed + ResText(kUnitsPerMeter);
}

}  // namespace

std::string UnitsLabelOf(const std::string& unitsText, const NumberService& numbers) {
    const std::string trimmed = TrimBlanks(unitsText);
    if (trimmed.empty() || EqualsIgnoreCase(trimmed, "NO")) return ResText(kUndefinedUnits);
    // Case matters here, unlike for the other words.
    if (trimmed == "DD") return ResText(kDecimalDegrees);
    // The word itself, without blanks around it, names these.
    if (EqualsIgnoreCase(unitsText, "METERS") || EqualsIgnoreCase(unitsText, "METER")) return ResText(kMeters);
    if (EqualsIgnoreCase(unitsText, "FEET")) return ResText(kFeet);
    if (EqualsIgnoreCase(unitsText, "RADIANS")) return "Radians";
    if (!numbers.IsNumeric(trimmed)) return {};
    return LabelOfUnitsPerMeter(numbers.ToDouble(trimmed), trimmed);
}

std::string DatasetUnitsText(const std::string& path, vel::VelAutomationServer& engine) {
    // A unit found here is returned even if its string is empty; the engine runs only when there
    // is no result at all.
    if (auto unit = ostrel::CoverageProjection::UnitName(GetParentFolder(path), GetLastPathPart(path))) return *unit;
    engine.Command(nullptr, "&describe " + path);
    // Must follow the describe, which sets this variable for the path.
    return engine.GetVariable("PRJ$UNITS");
}

}  // namespace quarnet
