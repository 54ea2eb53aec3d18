/*
 * Reports where two planned projection sections mean different systems, as a list of items with a
 * text for each side. Comparer looks at the projection first, then the datum and spheroid, then
 * the units. It judges mostly by what the sections resolve to, such as PROJ definitions, false
 * origins with their shifts added, and semi-axes, within small tolerances, so that two wordings of
 * one system need not count as a difference. The plans are only read, and must outlive the
 * comparison.
 */
#include "platform/engine/prj/SectionComparison.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "common/AsciiCase.h"
#include "platform/engine/prj/DatumCodes.h"
#include "platform/engine/prj/SectionText.h"
#include "platform/engine/prj/Spheroids.h"

namespace vel::prj {
namespace {

// On the ground 1e-6 degrees of latitude is about 0.1 m, so angles are held less tightly than
// lengths.
constexpr double kAngleTolerance = 1e-6;   // degrees
constexpr double kLengthTolerance = 1e-3;  // metres
constexpr double kRelativeTolerance = 1e-9;
constexpr double kDegreesPerRadian = 57.29577951308232;

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// Scaled by the larger magnitude, so argument order does not matter and two zeros are equal. Units
// of 0.3048 and 0.3048006096 metres differ by 2e-6 of their size and stay apart.
bool NearRelative(double a, double b) {
    return std::fabs(a - b) <= kRelativeTolerance * std::max(std::fabs(a), std::fabs(b));
}

// The kinds whose conversions can be compared. SameConversion asks this first, so that two plans
// of other kinds cannot match on empty definitions.
bool IsProjectedKind(const SectionPlan& plan) {
    const ProjectionKind kind = plan.entry->kind;
    return kind == ProjectionKind::Projected || kind == ProjectionKind::Utm || kind == ProjectionKind::StatePlane ||
           kind == ProjectionKind::FixedGrid;
}

// The "+name=value" words of a PROJ definition, by name.
std::map<std::string, std::string> ProjWords(const std::string& definition) {
    std::map<std::string, std::string> words;
    std::istringstream stream(definition);
    std::string word;
    while (stream >> word) {
        // A flag such as "+south" has no equals sign: the whole word becomes the name, with an
        // empty value. A name given twice keeps its last value.
        const std::size_t equals = word.find('=');
        words[word.substr(0, equals)] = equals == std::string::npos ? "" : word.substr(equals + 1);
    }
    return words;
}

bool SameProjValue(const std::string& name, const std::string& a, const std::string& b) {
    const std::optional<double> x = ParseNumber(a), y = ParseNumber(b);
    if (!x || !y) return a == b;
    // Scale factors need the relative test: 0.9996 and 0.9996005 are only 5e-7 apart and would
    // pass the angle tolerance.
    return name == "+k" || name == "+k_0" ? NearRelative(*x, *y) : Near(*x, *y, kAngleTolerance);
}

bool SameProjDefinition(const std::string& a, const std::string& b) {
    const auto first = ProjWords(a), second = ProjWords(b);
    // With equal counts, finding each name of the first in the second proves that both hold the
    // same names, so one pass is enough.
    if (first.size() != second.size()) return false;
    for (const auto& [name, value] : first) {
        const auto other = second.find(name);
        if (other == second.end() || !SameProjValue(name, value, other->second)) return false;
    }
    return true;
}

// The shift counts as part of the false origin: 500000 with no XSHIFT equals 400000 with an XSHIFT
// of 100000.
double FalseEasting(const SectionPlan& plan) { return plan.conversion.falseEasting + plan.fields.xshift; }
double FalseNorthing(const SectionPlan& plan) { return plan.conversion.falseNorthing + plan.fields.yshift; }

bool SameConversion(const SectionPlan& a, const SectionPlan& b) {
    return IsProjectedKind(a) && IsProjectedKind(b) && SameProjDefinition(a.conversion.proj, b.conversion.proj) &&
           Near(FalseEasting(a), FalseEasting(b), kLengthTolerance) &&
           Near(FalseNorthing(a), FalseNorthing(b), kLengthTolerance);
}

bool HasFalseOrigin(const SectionPlan& plan) {
    return std::any_of(plan.values.begin(), plan.values.end(),
                       [](const ParameterValue& value) { return value.spec->kind == LineKind::FalseEasting; });
}

// The shift a parameter line's value takes: false origins carry XSHIFT and YSHIFT.
double ShiftOf(const ParameterValue& value, const SectionPlan& plan) {
    if (value.spec->kind == LineKind::FalseEasting) return plan.fields.xshift;
    if (value.spec->kind == LineKind::FalseNorthing) return plan.fields.yshift;
    return 0;
}

// Switches on the kind of a alone, so both values must come from the same line of the same form,
// as CompareParameterLines ensures. Integer, Word and Selector values are compared exactly.
bool SameValue(const ParameterValue& a, double shiftA, const ParameterValue& b, double shiftB) {
    switch (a.spec->kind) {
        case LineKind::Latitude:
        case LineKind::Longitude:
        case LineKind::Azimuth:
            return Near(a.value, b.value, kAngleTolerance);
        case LineKind::FalseEasting:
        case LineKind::FalseNorthing:
        case LineKind::Radius:
            return Near(a.value + shiftA, b.value + shiftB, kLengthTolerance);
        case LineKind::Number:
            return NearRelative(a.value, b.value);
        case LineKind::Unused:
            return true;  // what a rule reads from it shows in the conversion
        default:
            return a.value == b.value;
    }
}

// Prints the shifted number, the one SameValue compared, so that the reported pair shows the
// difference found.
std::string ValueText(const ParameterValue& value, double shift) {
    return value.spec->kind == LineKind::Word ? AsciiUpper(value.text) : ShortestNumber(value.value + shift);
}

std::string LinesText(const SectionPlan& plan) {
    std::string text;
    for (const std::string& line : plan.fields.parameters) text += (text.empty() ? "" : "; ") + WithoutComment(line);
    return text.empty() ? "none" : text;
}

// A missing DATUM keyword is not enough: a locked or default EPSG code in the plan also stands for
// a datum.
bool NamesNoDatum(const SectionPlan& plan) {
    const std::string& datum = plan.fields.datum;
    return (datum.empty() || LookUpDatum(datum).kind == DatumKind::NoDatum) && plan.geodetic.lockedEpsg == 0 &&
           plan.geodetic.defaultEpsg == 0;
}

// GetAttrValue returns null when the system has no DATUM node, hence the empty string.
std::string DatumName(const GeodeticBase& base) {
    const char* name = base.crs.GetAttrValue("DATUM");
    return name ? AsciiUpper(name) : "";
}

bool SameShiftToWgs84(const GeodeticBase& a, const GeodeticBase& b) {
    if (a.toWgs84.has_value() != b.toWgs84.has_value()) return false;
    if (!a.toWgs84) return true;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!Near((*a.toWgs84)[i], (*b.toWgs84)[i], kLengthTolerance)) return false;
    }
    return true;
}

std::string DatumText(const SectionPlan& plan, const GeodeticBase& base) {
    if (!plan.fields.datum.empty()) return plan.fields.datum;
    return NamesNoDatum(plan) ? "none" : DatumName(base);
}

std::string SpheroidText(const SectionPlan& plan, const std::array<double, 2>& axes) {
    if (!plan.fields.spheroid.empty()) return plan.fields.spheroid;
    if (const Spheroid* known = FindSpheroidByAxes(axes[0], axes[1])) return known->keyword;
    return FormatNumber(axes[0]) + " " + FormatNumber(axes[1]);
}

// Serves both as the comparison key and as the message, so "10" and "10 south" differ.
std::string UtmZoneText(const SectionPlan& plan) { return std::to_string(plan.utmZone) + (plan.south ? " south" : ""); }

std::string QuadrantText(const SectionPlan& plan) { return plan.fields.quadrant.empty() ? "NE" : plan.fields.quadrant; }

// Keeps references to both plans and gives its list away in Compare, so make one Comparer for each
// comparison and call Compare once.
class Comparer {
public:
    Comparer(const SectionPlan& first, const SectionPlan& second) : first_(first), second_(second) {}

    std::vector<SectionDifference> Compare() {
        CompareProjection();
        CompareDatum();
        // A geographic and a projected section differ in their units as a
        // matter of course: the projection says it.
        if (first_.units.angular == second_.units.angular) CompareUnits();
        return std::move(differences_);
    }

private:
    void Add(std::string item, std::string first, std::string second) {
        differences_.push_back({std::move(item), std::move(first), std::move(second)});
    }

    void CompareProjection() {
        // Entries are compared by address, which relies on both coming from the one static table.
        // Different names can still give one conversion: LAMBERT_AZIMUTH and LAMBERT_AZIMUTHAL
        // both use laea. SameConversion already includes the shifts, so they are not compared
        // again.
        if (first_.entry != second_.entry) {
            if (!SameConversion(first_, second_)) Add("projection", first_.entry->name, second_.entry->name);
            return;
        }
        switch (first_.entry->kind) {
            case ProjectionKind::Utm:
                if (UtmZoneText(first_) != UtmZoneText(second_)) Add("zone", UtmZoneText(first_), UtmZoneText(second_));
                break;
            case ProjectionKind::StatePlane:
                if (first_.fipsZone != second_.fipsZone) {
                    Add("zone", "FIPS " + std::to_string(first_.fipsZone), "FIPS " + std::to_string(second_.fipsZone));
                }
                break;
            case ProjectionKind::Geographic:
                if (first_.westward != second_.westward || first_.southward != second_.southward) {
                    Add("quadrant", QuadrantText(first_), QuadrantText(second_));
                }
                break;
            case ProjectionKind::Projected:
                CompareParameterLines();
                break;
            default:
                break;
        }
        // When both sides have a false origin, the comparison of its lines has already added the
        // shifts in, and they would be reported twice.
        if (!HasFalseOrigin(first_) || !HasFalseOrigin(second_)) CompareShifts();
    }

    void CompareParameterLines() {
        if (first_.form == second_.form) {
            const std::size_t before = differences_.size();
            for (std::size_t i = 0; i < first_.values.size() && i < second_.values.size(); ++i) CompareValue(i);
            // Lines that compare equal may still build different definitions: a stereographic
            // view's fifth line is Unused and passes SameValue, though the form's rule may read
            // it. With no single line to blame, the full lists are reported below.
            if (differences_.size() > before || SameProjDefinition(first_.conversion.proj, second_.conversion.proj))
                return;
        } else if (SameConversion(first_, second_)) {
            return;
        }
        Add("parameters", LinesText(first_), LinesText(second_));
    }

    void CompareValue(std::size_t i) {
        const ParameterValue& a = first_.values[i];
        const ParameterValue& b = second_.values[i];
        const double shiftA = ShiftOf(a, first_), shiftB = ShiftOf(b, second_);
        if (!SameValue(a, shiftA, b, shiftB)) Add(a.spec->what, ValueText(a, shiftA), ValueText(b, shiftB));
    }

    // Shifts that no false origin carries: metres, or a geographic
    // section's own units.
    void CompareShifts() {
        const bool angular = first_.units.angular && second_.units.angular;
        const auto inCommonUnits = [angular](double shift, const SectionPlan& plan) {
            // An angular factor is in radians per unit: a shift of 3600 arc seconds (4.848137e-6
            // each) and one of 1 degree (0.01745329) both come to 1 degree and match.
            return angular ? shift * plan.units.factor * kDegreesPerRadian : shift;
        };
        const double tolerance = angular ? kAngleTolerance : kLengthTolerance;
        const std::pair<const char*, double SectionFields::*> shifts[] = {{"Xshift", &SectionFields::xshift},
                                                                          {"Yshift", &SectionFields::yshift}};
        for (const auto& [name, field] : shifts) {
            const double a = first_.fields.*field, b = second_.fields.*field;
            if (!Near(inCommonUnits(a, first_), inCommonUnits(b, second_), tolerance)) {
                Add(name, ShortestNumber(a), ShortestNumber(b));
            }
        }
    }

    void CompareDatum() {
        const GeodeticBase a = MakeGeodeticBase(first_.fields, first_.geodetic);
        const GeodeticBase b = MakeGeodeticBase(second_.fields, second_.geodetic);
        const bool noneA = NamesNoDatum(first_), noneB = NamesNoDatum(second_);
        // Two sections without a datum match whatever their bases are called; one with and one
        // without never do.
        const bool sameDatum =
            (noneA && noneB) || (noneA == noneB && DatumName(a) == DatumName(b) && SameShiftToWgs84(a, b));
        if (!sameDatum) {
            Add("datum", DatumText(first_, a), DatumText(second_, b));
            // Semi-axes are compared only under a matching datum, so a spheroid that changes along
            // with the datum is not reported as a second difference.
            return;
        }
        const std::array<double, 2> axesA = SemiAxesOf(a.crs), axesB = SemiAxesOf(b.crs);
        if (!Near(axesA[0], axesB[0], kLengthTolerance) || !Near(axesA[1], axesB[1], kLengthTolerance)) {
            Add("spheroid", SpheroidText(first_, axesA), SpheroidText(second_, axesB));
        }
    }

    void CompareUnits() {
        if (!NearRelative(first_.units.factor, second_.units.factor)) {
            Add("units", first_.units.keyword, second_.units.keyword);
        }
    }

    const SectionPlan& first_;
    const SectionPlan& second_;
    std::vector<SectionDifference> differences_;
};

}  // namespace

std::vector<SectionDifference> CompareSections(const SectionPlan& first, const SectionPlan& second) {
    // An empty list means no difference was found. The temporary Comparer lasts until its list has
    // been moved into the result.
    return Comparer(first, second).Compare();
}

}  // namespace vel::prj
