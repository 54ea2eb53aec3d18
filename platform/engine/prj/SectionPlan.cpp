/*
 * Turns one section into a SectionPlan that the functions here fill step by step. PlanSection
 * reads the fields, finds the table entry, checks the remaining subcommands, then hands the plan
 * to the planner for its kind of projection and settles the units last. The planners write a PROJ
 * string with a false origin in metres, or copy both from an EPSG definition, and note which
 * geographic system comes with it. The order matters: the planners rely on the entry being set and
 * on the quadrant having been checked. What cannot be expressed ends in Refuse, which throws, so
 * no half-filled plan is returned.
 */
#include "platform/engine/prj/SectionPlan.h"

#include <cmath>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/SectionText.h"
#include "platform/engine/prj/StatePlaneTable.h"
#include "platform/engine/prj/StatePlaneZoneNumbers.h"

namespace vel::prj {
namespace {

// About 0.3048006 m. A section that gives 3.2808333333 units per meter comes to nearly the same
// factor.
constexpr double kUsSurveyFoot = 1200.0 / 3937.0;
constexpr double kDegree = 0.0174532925199433;

std::string NameOf(const SectionPlan& plan) { return plan.entry->name; }

// Marked noreturn so that functions such as AngularUnits can end in a refusal without returning a
// value.
[[noreturn]] void Refuse(const std::string& what) { throw EngineError(what); }

// ---- units ----

SectionUnits AngularUnits(const std::string& keyword) {
    if (keyword == "DD") return {keyword, true, kDegree, "degree"};
    if (keyword == "DM") return {keyword, true, kDegree / 60, "arc-minute"};
    if (keyword == "DS") return {keyword, true, kDegree / 3600, "arc-second"};
    if (keyword == "RADIANS") return {keyword, true, 1.0, "radian"};
    // No single factor turns packed digits into radians: 453000, read as 45 30 00, is 45.5
    // degrees, while 460000 is 46.
    if (keyword == "DMS") {
        Refuse("UNITS DMS cannot be expressed: packed degrees, minutes and seconds are no unit of angle");
    }
    if (keyword == "METERS" || keyword == "FEET" || ParseNumber(keyword)) {
        Refuse("UNITS " + keyword + " cannot apply to a GEOGRAPHIC section, whose units are angles");
    }
    Refuse("UNITS " + keyword + " is not a known unit");
}

SectionUnits LinearUnits(const std::string& keyword, const std::string& projection) {
    if (keyword == "METERS") return {keyword, false, 1.0, "metre"};
    if (keyword == "FEET") return {keyword, false, kUsSurveyFoot, "US survey foot"};
    // The number counts units per meter, the factor is metres per unit, hence the inverse: UNITS
    // 100 gives 0.01 and the name "unit of 0.01 m". Refusing 0 and below first keeps the division
    // defined and the factor positive.
    if (const std::optional<double> perMeter = ParseNumber(keyword)) {
        if (*perMeter <= 0) Refuse("UNITS " + keyword + " is not a number of units per meter above 0");
        return {keyword, false, 1.0 / *perMeter, "unit of " + FormatNumber(1.0 / *perMeter) + " m"};
    }
    if (keyword == "DD" || keyword == "DM" || keyword == "DS" || keyword == "RADIANS" || keyword == "DMS") {
        Refuse("UNITS " + keyword + " cannot apply to a " + projection + " section, whose units are lengths");
    }
    Refuse("UNITS " + keyword + " is not a known unit");
}

// A section without UNITS gets DD if it is geographic, otherwise the default the caller passes.
// The default goes through the same lookup as a given keyword, so its factor and name come from
// one place.
void PlanUnits(SectionPlan& plan, const char* defaultLinear) {
    const bool geographic = plan.entry->kind == ProjectionKind::Geographic;
    const std::string& given = plan.fields.units;
    const std::string keyword = !given.empty() ? given : geographic ? "DD" : defaultLinear;
    plan.units = geographic ? AngularUnits(keyword) : LinearUnits(keyword, NameOf(plan));
}

// ---- projections with parameter lines ----

void AddParameters(SectionPlan& plan) {
    ProjConversion& conversion = plan.conversion;
    // Starts the string afresh, so this has to run before the form rules, which append to it.
    conversion.proj = plan.form->proj;
    for (const ParameterValue& value : plan.values) {
        // The false origin is kept out of the PROJ string, in fields of its own, because shifts
        // are still to be added to it.
        if (value.spec->kind == LineKind::FalseEasting) conversion.falseEasting = value.value;
        if (value.spec->kind == LineKind::FalseNorthing) conversion.falseNorthing = value.value;
        // A radius of 0 or less requests no sphere and leaves the choice of ellipsoid to the rest
        // of the geodetic request.
        if (value.spec->kind == LineKind::Radius && value.value > 0) plan.geodetic.sphereRadius = value.value;
        // A value without text adds nothing to the string. A param that holds two names sends the
        // same number to both, and an empty one sends it nowhere.
        if (value.text.empty()) continue;
        for (const std::string& name : Words(value.spec->param)) {
            conversion.proj += " +" + name + "=" + ProjNumber(value.value);
        }
    }
}

// A fixed definition of the EPSG database: its conversion, and its own
// geographic system as the datum used when the section names none.
void UseFixedSystem(SectionPlan& plan, int projectedEpsg) {
    // Replaces the whole conversion, including a string AddParameters has already built. The
    // default code becomes 0 when the definition carries no authority code for its geographic
    // system.
    OGRSpatialReference fixed;
    if (fixed.importFromEPSG(projectedEpsg) != OGRERR_NONE) {
        Refuse("the projection " + NameOf(plan) + " cannot be expressed: PROJ's database has no EPSG:" +
               std::to_string(projectedEpsg));
    }
    plan.conversion = ConversionOf(fixed);
    const char* geographic = fixed.GetAuthorityCode("GEOGCS");
    plan.geodetic.defaultEpsg = geographic ? std::atoi(geographic) : 0;
}

// The sign of the latitude of true scale picks the pole: 71 appends +lat_0=90, -71 appends
// +lat_0=-90. Zero has no sign to go by. The value is taken by position, so the form has to keep
// it on its second line.
void ApplyPolarRule(SectionPlan& plan) {
    const double trueScale = plan.values[1].value;
    if (trueScale == 0) Refuse("the projection POLAR: a latitude of true scale of 0 names no pole");
    plan.conversion.proj += trueScale > 0 ? " +lat_0=90" : " +lat_0=-90";
}

// The fifth line means different things by view, so its text is parsed only here: a plain scale
// factor for the equatorial view, a latitude in degrees, minutes and seconds for a polar one. With
// view 1, a line of "60 0 0" appends +lat_ts=60.
void ApplyStereographicView(SectionPlan& plan) {
    const ParameterValue& line5 = plan.values[4];
    if (plan.values[3].value == 0) {  // EQUATORIAL
        const std::optional<double> scale = ParseNumber(line5.text);
        if (!scale) Refuse("the projection STEREOGRAPHIC, parameter line 5 (scale factor): " + line5.text + " is not a number");
        plan.conversion.proj += " +k_0=" + ProjNumber(*scale);
        return;
    }
    const double pole = plan.values[3].value == 1 ? 90 : -90;
    const std::optional<double> parallel = ParseDms(line5.text);
    if (!parallel || std::fabs(*parallel) > 90) {
        Refuse("the projection STEREOGRAPHIC, parameter line 5 (standard parallel): " + line5.text + " is not a latitude");
    }
    // The standard parallel is meant for a projection centred on the pole, so the latitude of
    // origin has to be exactly 90 or -90 to match the view.
    if (plan.values[2].value != pole) {
        Refuse("the projection STEREOGRAPHIC: a " + plan.values[3].text + " view needs " + FormatNumber(pole) +
               " as latitude of origin, not " + plan.values[2].text);
    }
    plan.conversion.proj += " +lat_ts=" + ProjNumber(*parallel);
}

void PlanProjected(SectionPlan& plan) {
    // The lines given decide the form, and the form decides how they are read. The rules below
    // then pick values by index, so a form's rule and the order of its lines have to change
    // together.
    plan.form = &SelectForm(*plan.entry, plan.fields.parameters);
    plan.values = ReadValues(*plan.entry, *plan.form, plan.fields.parameters);
    AddParameters(plan);
    switch (plan.form->rule) {
        case FormRule::PolarFromTrueScale:
            ApplyPolarRule(plan);
            break;
        case FormRule::StereographicView:
            ApplyStereographicView(plan);
            break;
        case FormRule::UpsPole:
            UseFixedSystem(plan, plan.values[0].value == 0 ? 5041 : 5042);
            break;
        case FormRule::RsoRegion:
            UseFixedSystem(plan, plan.values[0].value == 2 ? 29873 : 3168);
            break;
        case FormRule::Plain:
            break;
    }
}

void RequireNoLines(const SectionPlan& plan) {
    if (!plan.fields.parameters.empty()) {
        Refuse("the projection " + NameOf(plan) + " takes no parameter lines, the section has " +
               std::to_string(plan.fields.parameters.size()));
    }
}

// ---- UTM ----

bool QuadrantSouth(const std::string& quadrant) { return quadrant == "SE" || quadrant == "SW"; }

// Whole numbers pass however they are written, so 10 and 10.0 are the same zone. The range is
// checked before the cast, which keeps the conversion to int defined.
int UtmZoneOf(const std::string& zone) {
    const std::optional<double> number = ParseNumber(zone);
    if (!number || *number != std::floor(*number) || *number == 0 || std::fabs(*number) > 60) {
        Refuse("ZONE " + zone + " is not a UTM zone (1 to 60, negative for the southern hemisphere)");
    }
    return static_cast<int>(*number);
}

// A section without QUADRANT contradicts nothing. East and west play no part: only the first
// letter's hemisphere is compared.
void CheckHemisphere(const SectionPlan& plan, bool south, const std::string& source) {
    const std::string& quadrant = plan.fields.quadrant;
    if (!quadrant.empty() && QuadrantSouth(quadrant) != south) Refuse("QUADRANT " + quadrant + " contradicts " + source);
}

void PlanUtm(SectionPlan& plan) {
    const std::vector<std::string>& lines = plan.fields.parameters;
    plan.form = &SelectForm(*plan.entry, lines);
    plan.values = ReadValues(*plan.entry, *plan.form, lines);
    if (lines.empty()) {
        if (plan.fields.zone.empty()) Refuse("the projection UTM needs a ZONE line or the longitude and latitude of a point");
        const int zone = UtmZoneOf(plan.fields.zone);
        plan.utmZone = std::abs(zone);
        plan.south = zone < 0;
        // Only a negative zone is firm about its hemisphere. A positive one may still be turned
        // south by the quadrant: ZONE 10 with QUADRANT SE is zone 10 south.
        if (plan.south) CheckHemisphere(plan, true, "ZONE " + plan.fields.zone);
        plan.south = plan.south || QuadrantSouth(plan.fields.quadrant);
        // A northern zone shifted by the southern false northing is the
        // southern zone: prj.adf files write southern zones so, with the
        // number 10000000 whatever their units.
        if (!plan.south && plan.fields.quadrant.empty() && plan.fields.xshift == 0 && plan.fields.yshift == 10000000) {
            plan.south = true;
            // The southern false northing is set below, so the shift is cleared here; left in
            // place, it would be added a second time by ShiftInMetres.
            plan.fields.yshift = 0;
        }
    } else {
        if (!plan.fields.zone.empty()) Refuse("the projection UTM takes a ZONE line or a point, not both");
        const double longitude = plan.values[0].value;
        // Longitude -123 gives floor(57 / 6) + 1 = 10. Longitude 180 would give 61 and is held to
        // 60.
        plan.utmZone = std::min(60, static_cast<int>(std::floor((longitude + 180) / 6)) + 1);
        plan.south = plan.values[1].value < 0;
        CheckHemisphere(plan, plan.south, "the latitude " + plan.values[1].text);
    }
    // Zone 1 gives -177, zone 10 gives -123 and zone 60 gives 177.
    const double centralMeridian = plan.utmZone * 6 - 183;
    plan.conversion = {"+proj=tmerc +lat_0=0 +lon_0=" + ProjNumber(centralMeridian) + " +k_0=0.9996", 500000,
                       plan.south ? 10000000.0 : 0.0};
}

// ---- state plane ----

int ZoneNumber(const std::string& keyword, const std::string& value) {
    const std::optional<double> number = ParseNumber(value);
    if (!number || *number != std::floor(*number) || *number < 1 || *number > 99999) {
        Refuse(keyword + " " + value + " is not a state plane zone number");
    }
    return static_cast<int>(*number);
}

// Looks up both lines when both are given and accepts them only if they lead to the same FIPS
// code. ZONE takes two steps, from its number to a FIPS code and from there to the table row;
// failing either step is a refusal.
StatePlaneZone FindZone(const SectionFields& fields, const std::string& tableDatum) {
    const StatePlaneTable& table = StatePlaneTable::Installed();
    std::optional<StatePlaneZone> byFips, byZone;
    if (!fields.fipszone.empty()) {
        byFips = table.ByFips(ZoneNumber("FIPSZONE", fields.fipszone), tableDatum);
        if (!byFips) Refuse("FIPSZONE " + fields.fipszone + " is not a " + tableDatum + " zone of GDAL's stateplane.csv");
    }
    if (!fields.zone.empty()) {
        const int number = ZoneNumber("ZONE", fields.zone);
        if (const std::optional<int> fips = StatePlaneZoneNumbers::Installed().FipsOf(number, tableDatum)) {
            byZone = table.ByFips(*fips, tableDatum);
        }
        if (!byZone) {
            Refuse("ZONE " + fields.zone + " is not a " + tableDatum +
                   " zone in GDAL's state plane zone numbering (a FIPS code goes on a FIPSZONE line)");
        }
    }
    if (byFips && byZone && byFips->fips != byZone->fips) {
        Refuse("ZONE " + fields.zone + " and FIPSZONE " + fields.fipszone + " name different zones");
    }
    if (!byFips && !byZone) Refuse("the projection STATEPLANE needs a ZONE or FIPSZONE line");
    return byFips ? *byFips : *byZone;
}

// A HARN zone is the NAD83 zone's conversion on NAD83 (HARN).
void UseHarnZone(SectionPlan& plan, const StatePlaneZone& nad83Zone) {
    // The NAD83 definition supplies only the conversion. Its own geographic system is passed over
    // and the HARN one is locked in its place.
    OGRSpatialReference zone;
    if (zone.importFromEPSG(nad83Zone.epsg) != OGRERR_NONE) {
        Refuse("DATUM HPGN has no state plane zone " + std::to_string(nad83Zone.fips));
    }
    plan.conversion = ConversionOf(zone);
    plan.geodetic.lockedEpsg = 4152;
}

void PlanStatePlane(SectionPlan& plan) {
    RequireNoLines(plan);
    const std::string& datum = plan.fields.datum;
    if (datum != "NAD27" && datum != "NAD83" && datum != "HPGN" && datum != "OLD_HAWAIIAN") {
        Refuse("the projection STATEPLANE needs DATUM NAD27, NAD83, HPGN or OLD_HAWAIIAN" +
               (datum.empty() ? std::string() : ", not " + datum));
    }
    // The table is searched under two datum names only, so OLD_HAWAIIAN goes in as NAD27 and HPGN
    // as NAD83; the differences are settled after the zone is found.
    const bool nad27 = datum == "NAD27" || datum == "OLD_HAWAIIAN";
    const StatePlaneZone zone = FindZone(plan.fields, nad27 ? "NAD27" : "NAD83");
    plan.fipsZone = zone.fips;
    if (datum == "HPGN") {
        UseHarnZone(plan, zone);
    } else {
        UseFixedSystem(plan, zone.epsg);
        // UseFixedSystem stores the zone's geographic system as a default, which serves sections
        // that name no datum. Here the datum is named and the zone decides it, so the code moves
        // to the locked one.
        plan.geodetic.lockedEpsg = plan.geodetic.defaultEpsg;
        plan.geodetic.defaultEpsg = 0;
    }
    // The NAD27 rows also hold zones outside Hawaii. The geographic system found with the zone
    // tells them apart: FIPSZONE 101 does not lead to 4135 and is refused.
    if (datum == "OLD_HAWAIIAN" && plan.geodetic.lockedEpsg != 4135) {
        Refuse("DATUM OLD_HAWAIIAN has no state plane zone " + std::to_string(zone.fips) + " (only those of Hawaii)");
    }
}

// ---- checks of the other subcommands ----

void CheckZoneLines(const SectionPlan& plan) {
    const ProjectionKind kind = plan.entry->kind;
    if (!plan.fields.zone.empty() && kind != ProjectionKind::Utm && kind != ProjectionKind::StatePlane) {
        Refuse("ZONE " + plan.fields.zone + " cannot apply to the projection " + NameOf(plan) + " (only to UTM and STATEPLANE)");
    }
    if (!plan.fields.fipszone.empty() && kind != ProjectionKind::StatePlane) {
        Refuse("FIPSZONE " + plan.fields.fipszone + " cannot apply to the projection " + NameOf(plan) + " (only to STATEPLANE)");
    }
}

void CheckQuadrant(SectionPlan& plan) {
    const std::string& quadrant = plan.fields.quadrant;
    if (quadrant.empty()) return;
    if (quadrant != "NE" && quadrant != "NW" && quadrant != "SE" && quadrant != "SW") {
        Refuse("QUADRANT " + quadrant + " is not a quadrant (NE, NW, SE or SW)");
    }
    // The last letter sets the direction of longitudes and the first that of latitudes, so SW sets
    // both flags and NE neither. UTM passes through here with its spelling checked; PlanUtm
    // compares the hemisphere.
    if (plan.entry->kind == ProjectionKind::Geographic) {
        plan.westward = quadrant.back() == 'W';
        plan.southward = quadrant.front() == 'S';
    } else if (plan.entry->kind != ProjectionKind::Utm && quadrant != "NE") {
        Refuse("QUADRANT " + quadrant + " cannot apply to the projection " + NameOf(plan));
    }
}

// Runs before any planner. PlanUtm depends on that, since QuadrantSouth takes whatever is not SE
// or SW for north.
void CheckOtherLines(SectionPlan& plan) {
    if (plan.fields.flip) Refuse("FLIP (SWITCH) cannot be expressed: the engine keeps x as the first coordinate");
    if (plan.entry->kind == ProjectionKind::Geocentric && (plan.fields.xshift != 0 || plan.fields.yshift != 0)) {
        Refuse("XSHIFT and YSHIFT cannot apply to the projection GEOCENTRIC");
    }
    CheckZoneLines(plan);
    CheckQuadrant(plan);
}

}  // namespace

SectionPlan PlanSection(const ProjectionSection& section) {
    SectionPlan plan;
    plan.fields = ReadSectionFields(section);
    plan.entry = FindProjection(plan.fields.projection);
    if (!plan.entry) Refuse("the projection " + plan.fields.projection + " is not known");
    if (plan.entry->kind == ProjectionKind::Refused) {
        Refuse("the projection " + plan.fields.projection + " cannot be expressed: " + plan.entry->refusal);
    }
    // Needs the entry, hence its place after the lookup and the refusal of kinds that cannot be
    // planned.
    CheckOtherLines(plan);
    const char* defaultUnits = "METERS";
    switch (plan.entry->kind) {
        case ProjectionKind::Projected:
            PlanProjected(plan);
            break;
        case ProjectionKind::Utm:
            PlanUtm(plan);
            break;
        case ProjectionKind::StatePlane:
            PlanStatePlane(plan);
            // This default is used only when the section has no UNITS line; a given unit still
            // wins in PlanUnits.
            if (plan.fields.datum == "NAD27" || plan.fields.datum == "OLD_HAWAIIAN") defaultUnits = "FEET";
            break;
        case ProjectionKind::FixedGrid:
            RequireNoLines(plan);
            UseFixedSystem(plan, plan.entry->fixedEpsg);
            break;
        // Kinds without a conversion of their own, such as GEOGRAPHIC, end here with the plan's
        // conversion untouched.
        default:
            RequireNoLines(plan);
            break;
    }
    PlanUnits(plan, defaultUnits);
    return plan;
}

// XSHIFT 1000 in FEET gives about 304.8006. In a geographic section the factor is radians per
// unit, so the product would not be metres.
MetreShift ShiftInMetres(const SectionPlan& plan) {
    return {plan.fields.xshift * plan.units.factor, plan.fields.yshift * plan.units.factor};
}

}  // namespace vel::prj
