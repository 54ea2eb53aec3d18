/*
 * Describes, as data, the projections a section may name: the kind of each, the forms its
 * parameter lines may take and the PROJ parameters a line sets. Small helpers build the line
 * specs, Form gathers them under a PROJ method, and the entry builders feed MakeTable.
 * AllProjections keeps one such table, which FindProjection searches by the key ProjectionKey
 * makes. No parameter line is read here; forms are tried in order, so where two could match the
 * same lines their order matters.
 */
#include "platform/engine/prj/ProjectionTable.h"

#include "common/AsciiCase.h"
#include "platform/engine/prj/SectionText.h"

namespace vel::prj {
namespace {

// param may name several PROJ parameters: "lat_1 lat_2" gives both standard parallels the one
// latitude. An empty string sets none, as in the UTM point lines.
LineSpec Lat(const char* what, const char* param) { return {LineKind::Latitude, what, param}; }
LineSpec Lon(const char* what, const char* param) { return {LineKind::Longitude, what, param}; }
LineSpec CentralMeridian() { return Lon("central meridian", "lon_0"); }
LineSpec CentreLongitude() { return Lon("longitude of centre", "lon_0"); }
LineSpec CentreLatitude() { return Lat("latitude of centre", "lat_0"); }
LineSpec Origin() { return Lat("latitude of origin", "lat_0"); }
LineSpec Radius() { return {LineKind::Radius, "radius of the sphere of reference (0: the spheroid)"}; }
LineSpec Scale() { return {LineKind::Number, "scale factor", "k_0"}; }
// Names no PROJ parameter, since a conversion holds its false easting and northing as numbers
// beside the PROJ text. Pass optional only for lines at the end of a form; MinLines drops no
// others.
LineSpec Easting(bool optional = false) { return {LineKind::FalseEasting, "false easting (meters)", "", optional}; }
LineSpec Northing(bool optional = false) { return {LineKind::FalseNorthing, "false northing (meters)", "", optional}; }
LineSpec Selector(const char* what) { return {LineKind::Selector, what}; }
LineSpec NotUsed(bool optional) { return {LineKind::Unused, "not used", "", optional}; }

ProjectionForm Form(const char* proj, std::vector<LineSpec> lines) { return {std::move(lines), std::nullopt, proj}; }

// One line, the central meridian.
ProjectionEntry World(const char* name, const char* proj) {
    return {name, ProjectionKind::Projected, {Form(proj, {CentralMeridian()})}};
}

// Radius, central meridian, FE, FN.
ProjectionEntry SphereWorld(const char* name, const char* proj) {
    return {name, ProjectionKind::Projected, {Form(proj, {Radius(), CentralMeridian(), Easting(), Northing()})}};
}

// Radius, centre, FE, FN.
ProjectionEntry Azimuthal(const char* name, const char* proj) {
    return {name, ProjectionKind::Projected,
            {Form(proj, {Radius(), CentreLongitude(), CentreLatitude(), Easting(), Northing()})}};
}

// The parallels come first here, but last in SIMPLE_CONIC. Lines are known by position, so
// reordering these specs would put values into the wrong PROJ parameters.
ProjectionEntry Conic(const char* name, const char* proj) {
    return {name,
            ProjectionKind::Projected,
            {Form(proj, {Lat("1st standard parallel", "lat_1"), Lat("2nd standard parallel", "lat_2"), CentralMeridian(),
                         Origin(), Easting(), Northing()})}};
}

// Keeps the name in the table with a reason, so that FindProjection returns an entry that explains
// itself and not the nullptr of an unknown name.
ProjectionEntry Refused(const char* name, const char* why) { return {name, ProjectionKind::Refused, {}, 0, why}; }

// Line count alone tells the forms apart: the first spans 3 to 5 lines, as its last two are
// optional, and the second has exactly 6. The second is listed only to carry its refusal.
ProjectionEntry Cylindrical() {
    ProjectionForm oblique{std::vector<LineSpec>(6, NotUsed(false))};
    oblique.refusal = "its oblique form (6 parameter lines) has no fixed orientation PROJ could be given";
    return {"CYLINDRICAL",
            ProjectionKind::Projected,
            {Form("+proj=cea", {Radius(), CentralMeridian(), Lat("standard parallel", "lat_ts"), Easting(true),
                                Northing(true)}),
             oblique}};
}

// Both forms take 4 to 6 lines, so the first line has to choose: 1 picks the first form, anything
// else falls to the second, which has no selector. Keep them in this order, or the second would
// match the first one's lines too.
ProjectionEntry Equidistant() {
    ProjectionForm one = Form("+proj=eqdc", {Selector("1: one standard parallel"), Lat("standard parallel", "lat_1 lat_2"),
                                             CentralMeridian(), Origin(), Easting(true), Northing(true)});
    one.selector = 1;
    ProjectionForm two = Form("+proj=eqdc", {Lat("1st standard parallel", "lat_1"), Lat("2nd standard parallel", "lat_2"),
                                             CentralMeridian(), Origin(), Easting(true), Northing(true)});
    return {"EQUIDISTANT", ProjectionKind::Projected, {one, two}};
}

// The first form takes 4 or 5 lines, the second exactly 5. At 5 the selector 1 decides; the second
// form sets no selector, so other numbers mean two parallels.
ProjectionEntry SimpleConic() {
    ProjectionForm one = Form("+proj=eqdc", {Selector("1: one standard parallel"), CentralMeridian(), Origin(),
                                             Lat("standard parallel", "lat_1 lat_2"), NotUsed(true)});
    one.selector = 1;
    ProjectionForm two = Form("+proj=eqdc", {Selector("2: two standard parallels"), CentralMeridian(), Origin(),
                                             Lat("1st standard parallel", "lat_1"), Lat("2nd standard parallel", "lat_2")});
    return {"SIMPLE_CONIC", ProjectionKind::Projected, {one, two}};
}

// A view takes 5 or 6 lines and a centre exactly 6, so at 6 the selector 2 decides and view must
// come first. A view's fifth line is Unused because its meaning depends on the word before it,
// which is left to the StereographicView rule. The centre form has no scale line and fixes k_0 at
// 1.
ProjectionEntry Stereographic() {
    ProjectionForm view = Form("+proj=stere", {Selector("2: a view"), CentralMeridian(), Origin(),
                                               {LineKind::Word, "view", "", false, "EQUATORIAL NORTHPOLE SOUTHPOLE"},
                                               {LineKind::Unused, "scale factor (EQUATORIAL) or standard parallel"},
                                               NotUsed(true)});
    view.selector = 2;
    view.rule = FormRule::StereographicView;
    ProjectionForm sphere = Form("+proj=stere +k_0=1", {Selector("1: a centre"), Radius(), CentreLongitude(),
                                                        CentreLatitude(), Easting(), Northing()});
    return {"STEREOGRAPHIC", ProjectionKind::Projected, {view, sphere}};
}

// Seven lines give a centre and an azimuth, nine give two points of the central line. The single
// azimuth sets both alpha and gamma, and the first form's longitude goes to lonc, so
// CentreLongitude, which sets lon_0, does not fit.
ProjectionEntry ObliqueMercator() {
    const LineSpec azimuth{LineKind::Azimuth, "azimuth of the central line", "alpha gamma"};
    return {"OBLIQUE_MERCATOR",
            ProjectionKind::Projected,
            {Form("+proj=omerc", {Radius(), Scale(), azimuth, Lon("longitude of centre", "lonc"), CentreLatitude(),
                                  Easting(), Northing()}),
             Form("+proj=omerc", {Radius(), Scale(), Lon("longitude of the 1st point", "lon_1"),
                                  Lat("latitude of the 1st point", "lat_1"), Lon("longitude of the 2nd point", "lon_2"),
                                  Lat("latitude of the 2nd point", "lat_2"), CentreLatitude(), Easting(), Northing()})}};
}

// No line sets lat_0; the rule takes the pole from the sign of lat_ts, so 71 means the north pole
// and -71 the south.
ProjectionEntry Polar() {
    ProjectionForm form =
        Form("+proj=stere", {CentralMeridian(), Lat("latitude of true scale", "lat_ts"), Easting(), Northing()});
    form.rule = FormRule::PolarFromTrueScale;
    return {"POLAR", ProjectionKind::Projected, {form}};
}

// The PROJ text stays empty because the word picks a whole fixed system, by way of the rule.
ProjectionEntry WordEntry(const char* name, const char* what, const char* words, FormRule rule) {
    ProjectionForm form = Form("", {{LineKind::Word, what, "", false, words}});
    form.rule = rule;
    return {name, ProjectionKind::Projected, {form}};
}

// Write names as ProjectionKey gives them, in upper case with underscores for blanks, or
// FindProjection cannot match them; a hyphen stays, as in HAMMER-AITOFF. UTM lists an empty form
// and a two-line one whose values set no PROJ parameter, as they only locate the zone.
std::vector<ProjectionEntry> MakeTable() {
    return {
        Refused("ALASKA_E", "PROJ has no modified transverse Mercator projection of Alaska"),
        {"ALASKA_GRID", ProjectionKind::Projected, {Form("+proj=alsk", {})}},
        Conic("ALBERS", "+proj=aea"),
        Azimuthal("AZIMUTHAL", "+proj=aeqd"),
        {"BIPOLAR_OBLIQUE", ProjectionKind::Projected, {Form("+proj=bipc", {})}},
        {"BONNE",
         ProjectionKind::Projected,
         {Form("+proj=bonne", {CentralMeridian(), Lat("standard parallel", "lat_1"), Easting(), Northing()})}},
        {"CASSINI", ProjectionKind::Projected, {Form("+proj=cass", {CentralMeridian(), Origin(), Easting(), Northing()})}},
        {"CHAMBERLIN",
         ProjectionKind::Projected,
         {Form("+proj=chamb", {Lon("longitude of the 1st control point", "lon_1"),
                               Lat("latitude of the 1st control point", "lat_1"),
                               Lon("longitude of the 2nd control point", "lon_2"),
                               Lat("latitude of the 2nd control point", "lat_2"),
                               Lon("longitude of the 3rd control point", "lon_3"),
                               Lat("latitude of the 3rd control point", "lat_3")})}},
        World("CRASTER_PARABOLIC", "+proj=crast"),
        Cylindrical(),
        World("ECKERT_IV", "+proj=eck4"),
        World("ECKERT_VI", "+proj=eck6"),
        Equidistant(),
        {"EQUIRECTANGULAR",
         ProjectionKind::Projected,
         {Form("+proj=eqc", {Radius(), CentralMeridian(), Lat("latitude of true scale", "lat_ts"), Easting(),
                             Northing()})}},
        World("FLAT_POLAR_QUARTIC", "+proj=mbtfpq"),
        World("GALL_STEREOGRAPHIC", "+proj=gall"),
        {"GEOCENTRIC", ProjectionKind::Geocentric},
        {"GEOGRAPHIC", ProjectionKind::Geographic},
        Azimuthal("GNOMONIC", "+proj=gnom"),
        {"GREATBRITAIN_GRID", ProjectionKind::FixedGrid, {}, 27700},
        SphereWorld("GRINTEN", "+proj=vandg"),
        World("HAMMER-AITOFF", "+proj=hammer"),
        Conic("LAMBERT", "+proj=lcc"),
        Azimuthal("LAMBERT_AZIMUTH", "+proj=laea"),
        {"LAMBERT_AZIMUTHAL",
         ProjectionKind::Projected,
         {Form("+proj=laea", {CentreLongitude(), CentreLatitude(), Easting(), Northing()})}},
        Refused("LOCAL", "a local system has no definition on the earth"),
        {"MERCATOR",
         ProjectionKind::Projected,
         {Form("+proj=merc", {CentralMeridian(), Lat("latitude of true scale", "lat_ts"), Easting(), Northing()})}},
        SphereWorld("MILLER", "+proj=mill"),
        World("MOLLWEIDE", "+proj=moll"),
        {"NEWZEALAND_GRID", ProjectionKind::FixedGrid, {}, 27200},
        ObliqueMercator(),
        Azimuthal("ORTHOGRAPHIC", "+proj=ortho"),
        {"PERSPECTIVE",
         ProjectionKind::Projected,
         {Form("+proj=nsper", {Radius(), {LineKind::Number, "height of the point of view (meters)", "h"},
                               CentreLongitude(), CentreLatitude(), Easting(), Northing()})}},
        Polar(),
        {"POLYCONIC", ProjectionKind::Projected, {Form("+proj=poly", {CentralMeridian(), Origin(), Easting(), Northing()})}},
        {"ROBINSON", ProjectionKind::Projected, {Form("+proj=robin", {CentralMeridian(), Easting(), Northing()})}},
        WordEntry("RSO", "region", "MALAYA MALAYSIA BORNEO", FormRule::RsoRegion),
        SimpleConic(),
        SphereWorld("SINUSOIDAL", "+proj=sinu"),
        {"SPACE_OBLIQUE_MERCATOR",
         ProjectionKind::Projected,
         {Form("+proj=lsat", {{LineKind::Integer, "Landsat number", "lsat"}, {LineKind::Integer, "path number", "path"}})}},
        {"STATEPLANE", ProjectionKind::StatePlane},
        Stereographic(),
        SphereWorld("TIMES", "+proj=times"),
        {"TRANSVERSE",
         ProjectionKind::Projected,
         {Form("+proj=tmerc", {Scale(), CentralMeridian(), Origin(), Easting(), Northing()})}},
        {"TWO_POINT_EQUIDISTANT",
         ProjectionKind::Projected,
         {Form("+proj=tpeqd", {Lon("longitude of the 1st point", "lon_1"), Lat("latitude of the 1st point", "lat_1"),
                               Lon("longitude of the 2nd point", "lon_2"), Lat("latitude of the 2nd point", "lat_2")})}},
        WordEntry("UPS", "pole", "NORTHPOLE SOUTHPOLE", FormRule::UpsPole),
        {"UTM",
         ProjectionKind::Utm,
         {Form("", {}), Form("", {Lon("longitude of a point in the zone", ""), Lat("latitude of a point in the zone", "")})}},
    };
}

}  // namespace

// Only optional lines at the very end may be left out, so counting stops at the last required one.
// CYLINDRICAL, with 5 lines and the last two optional, gives 3; a form without lines gives 0.
std::size_t ProjectionForm::MinLines() const {
    std::size_t count = lines.size();
    while (count > 0 && lines[count - 1].optional) --count;
    return count;
}

std::span<const ProjectionEntry> AllProjections() {
    // Built on the first call and not changed after, so pointers to its entries and forms stay
    // valid while the program runs. SectionComparison.cpp compares such pointers.
    static const std::vector<ProjectionEntry> table = MakeTable();
    return table;
}

// "Eckert IV" becomes "ECKERT_IV"; underscores already there are kept, so both spellings meet in
// one key.
std::string ProjectionKey(const std::string& name) {
    std::string key = AsciiUpper(CollapseBlanks(name));
    for (char& c : key) {
        if (c == ' ') c = '_';
    }
    return key;
}

const ProjectionEntry* FindProjection(const std::string& name) {
    const std::string key = ProjectionKey(name);
    for (const ProjectionEntry& entry : AllProjections()) {
        if (key == entry.name) return &entry;
    }
    return nullptr;
}

}  // namespace vel::prj
