// The prj.adf text of an output dataset. It is written in the keyword form of
// the samples, so that GDAL reads it: where GDAL knows the projection it
// reads the same system back, except for what GDAL's reading leaves out
// (datum shifts of gt_datum.csv codes, XSHIFT and YSHIFT of systems without
// a false origin, QUADRANT, HPGN state plane zones, units other than DD for
// geographic systems). Shifts are folded into the false origin, converted to
// its metres, wherever the projection has one; elsewhere the Xshift and Yshift
// lines keep them in the section's units. Spheroids GDAL does not know by
// name are also given as semi-axes on the Parameters line.

#include <array>
#include <cmath>
#include <optional>

#include "common/AsciiCase.h"
#include "platform/engine/prj/CrsBuilder.h"
#include "platform/engine/prj/SectionText.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "platform/engine/prj/Spheroids.h"

namespace vel::prj {
namespace {

constexpr const char* kGdalDatums[] = {"NAD27", "NAD83", "WGS84", "WGS72", "EUR", "ED50", "GDA94"};

template <std::size_t N>
bool IsIn(const std::string& value, const char* const (&list)[N]) {
    for (const char* item : list) {
        if (value == item) return true;
    }
    return false;
}

std::string KeyLine(const std::string& keyword, const std::string& value) {
    std::string line = keyword;
    line.resize(14, ' ');
    return line + value + "\n";
}

std::string ParameterLine(const std::string& value, const std::string& what) { return value + " /* " + what + "\n"; }

struct Text {
    std::string name;
    std::string keywordLines{};    // Zone, Fipszone, Quadrant, Xshift, Yshift
    std::string parameterLines{};
    std::optional<std::array<double, 2>> axes{};  // on the Parameters line
    bool noSpheroidLine = false;
};

std::string ValueText(const ParameterValue& value, double shift) {
    switch (value.spec->kind) {
        case LineKind::Latitude:
        case LineKind::Longitude:
        case LineKind::Azimuth:
            return FormatDms(value.value);
        case LineKind::FalseEasting:
        case LineKind::FalseNorthing:
            return FormatNumber(value.value + shift);
        case LineKind::Word:
            return AsciiUpper(value.text);
        case LineKind::Integer:
            return std::to_string(static_cast<long long>(value.value));
        case LineKind::Unused:
        case LineKind::Selector:
            return value.text.empty() ? "0" : value.text;
        default:
            return FormatNumber(value.value);
    }
}

void AddShiftLines(const SectionPlan& plan, Text& text) {
    if (plan.fields.xshift != 0) text.keywordLines += KeyLine("Xshift", FormatNumber(plan.fields.xshift));
    if (plan.fields.yshift != 0) text.keywordLines += KeyLine("Yshift", FormatNumber(plan.fields.yshift));
}

// The lines of the form, shifts folded into its false origin.
void AddFormLines(const SectionPlan& plan, Text& text) {
    const MetreShift metres = ShiftInMetres(plan);
    bool folded = false;
    for (const ParameterValue& value : plan.values) {
        const bool easting = value.spec->kind == LineKind::FalseEasting;
        const bool northing = value.spec->kind == LineKind::FalseNorthing;
        const double shift = easting ? metres.x : northing ? metres.y : 0;
        folded = folded || easting || northing;
        text.parameterLines += ParameterLine(ValueText(value, shift), value.spec->what);
    }
    if (!folded) AddShiftLines(plan, text);
}

// The form GDAL reads: no radius line; a sphere goes on the Parameters line.
void AddLambertAzimuthal(const SectionPlan& plan, Text& text) {
    text.name = "LAMBERT_AZIMUTHAL";
    const MetreShift metres = ShiftInMetres(plan);
    for (std::size_t i = 1; i < plan.values.size(); ++i) {
        const ParameterValue& value = plan.values[i];
        const double shift = i == 3 ? metres.x : i == 4 ? metres.y : 0;
        text.parameterLines += ParameterLine(ValueText(value, shift), value.spec->what);
    }
    if (plan.geodetic.sphereRadius) {
        const double radius = *plan.geodetic.sphereRadius;
        text.axes = std::array<double, 2>{radius, radius};
        text.noSpheroidLine = true;
    }
}

// UTM shifted otherwise than to the southern false northing is written as the
// transverse Mercator it is: GDAL takes any Yshift for the south.
void AddUtm(const SectionPlan& plan, Text& text) {
    if (plan.fields.xshift == 0 && plan.fields.yshift == 0) {
        text.keywordLines += KeyLine("Zone", std::to_string(plan.utmZone));
        if (plan.south) text.keywordLines += KeyLine("Yshift", "10000000.0");
        return;
    }
    text.name = "TRANSVERSE";
    const ProjConversion& conversion = plan.conversion;
    const MetreShift metres = ShiftInMetres(plan);
    text.parameterLines += ParameterLine("0.9996", "scale factor");
    text.parameterLines += ParameterLine(FormatDms(plan.utmZone * 6 - 183), "central meridian");
    text.parameterLines += ParameterLine("0 0 0", "latitude of origin");
    text.parameterLines += ParameterLine(FormatNumber(conversion.falseEasting + metres.x), "false easting (meters)");
    text.parameterLines += ParameterLine(FormatNumber(conversion.falseNorthing + metres.y), "false northing (meters)");
}

Text MakeText(const SectionPlan& plan) {
    Text text{plan.entry->name};
    switch (plan.entry->kind) {
        case ProjectionKind::Utm:
            AddUtm(plan, text);
            break;
        case ProjectionKind::StatePlane:
            text.keywordLines += KeyLine("Fipszone", std::to_string(plan.fipsZone));
            AddShiftLines(plan, text);
            break;
        case ProjectionKind::Geographic:
            if (!plan.fields.quadrant.empty()) text.keywordLines += KeyLine("Quadrant", plan.fields.quadrant);
            AddShiftLines(plan, text);
            break;
        case ProjectionKind::Projected:
            if (std::string(plan.entry->name) == "LAMBERT_AZIMUTH") {
                AddLambertAzimuthal(plan, text);
            } else {
                AddFormLines(plan, text);
            }
            break;
        default:
            AddShiftLines(plan, text);
            break;
    }
    return text;
}

// The spheroid keyword of the axes: one GDAL knows when there is one (INT1909
// for INT1924), else the section's own.
std::string SpheroidKeyword(const SectionFields& fields, const std::array<double, 2>& axes) {
    const Spheroid* found = FindSpheroidByAxes(axes[0], axes[1]);
    if (found && (found->noDatumEpsg || fields.spheroid.empty())) return found->keyword;
    return fields.spheroid;
}

}  // namespace

std::string PrjAdfText(const ProjectionSection& section) {
    const SectionPlan plan = PlanSection(section);
    BuildCrs(plan);  // nothing is written for a section the engine cannot express
    Text text = MakeText(plan);
    const std::array<double, 2> axes = SemiAxesOf(MakeGeodeticBase(plan.fields, plan.geodetic).crs);
    const std::string spheroid = text.noSpheroidLine ? "" : SpheroidKeyword(plan.fields, axes);
    if (plan.fields.semiAxes) text.axes = std::array<double, 2>{plan.fields.semiAxes->first, plan.fields.semiAxes->second};
    const Spheroid* named = FindSpheroid(spheroid);
    if (!text.axes && !IsIn(plan.fields.datum, kGdalDatums) && !(named && named->noDatumEpsg)) text.axes = axes;

    std::string prj = KeyLine("Projection", text.name) + text.keywordLines;
    if (!plan.fields.datum.empty()) prj += KeyLine("Datum", plan.fields.datum);
    if (!spheroid.empty()) prj += KeyLine("Spheroid", spheroid);
    prj += KeyLine("Units", plan.units.keyword);
    prj += KeyLine("Zunits", plan.fields.zunits.empty() ? "NO" : plan.fields.zunits);
    prj += KeyLine("Parameters", text.axes ? FormatNumber((*text.axes)[0]) + " " + FormatNumber((*text.axes)[1]) : "");
    return prj + text.parameterLines;
}

}  // namespace vel::prj
