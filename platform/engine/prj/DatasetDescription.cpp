// What &describe reports: the keyword lines of a dataset's prj.adf, read as
// written (upper case). A prj.adf in the well-known-text form is read through
// GDAL and named with the keywords of the keyword form where there is one.

#include <ogr_spatialref.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "common/AsciiCase.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/PrjAdfReader.h"
#include "platform/engine/prj/SectionText.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "platform/engine/prj/Spheroids.h"

namespace vel::prj {
namespace {

namespace fs = std::filesystem;

// The text in what continues "the dataset X" and carries no full stop, since one is added here.
// Being noreturn, it lets callers go on without a return of their own.
[[noreturn]] void Fail(const std::string& dataset, const std::string& what) {
    throw EngineError("&DESCRIBE: the dataset " + dataset + " " + what + ".");
}

fs::path PrjAdfOf(const std::string& dataset) {
    std::error_code ec;
    if (!fs::is_directory(dataset, ec)) Fail(dataset, "does not exist");
    const std::optional<fs::path> prjAdf = FindPrjAdf(dataset);
    if (!prjAdf) Fail(dataset, "has no prj.adf: its projection is not known");
    return *prjAdf;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    // The added line end flushes a last line that has none. CR and LF each end a line, and the
    // empty line that CRLF leaves between them is dropped with the blank ones: "Units
    // METERS\r\n\r\nZone 10" gives two lines.
    for (char c : text + "\n") {
        if (c == '\r' || c == '\n') {
            if (!Trim(line).empty()) lines.push_back(Trim(line));
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

// Collects the values by keyword in whatever order they stand; a keyword that is repeated keeps
// its last value, and one that is absent leaves its field empty.
Description FromKeywords(const std::vector<std::string>& lines) {
    Description description;
    std::string fipszone;
    for (const std::string& line : lines) {
        const KeywordLine parts = SplitKeywordLine(line);
        // What follows PARAMETERS is the projection's values, not keyword lines, so reading stops
        // here.
        if (parts.keyword == "PARAMETERS") break;
        const std::string value = AsciiUpper(parts.value);
        if (parts.keyword == "PROJECTION") description.projection = value;
        if (parts.keyword == "UNITS") description.units = value;
        if (parts.keyword == "ZONE") description.zone = value;
        if (parts.keyword == "FIPSZONE") fipszone = value;
        if (parts.keyword == "DATUM") description.datum = value;
        if (parts.keyword == "SPHEROID") description.spheroid = value;
    }
    // Done after the loop so that a ZONE value wins over FIPSZONE whichever comes first.
    if (description.zone.empty()) description.zone = fipszone;
    return description;
}

// Returns an empty string when the system names no projection method, which DescribeDataset turns
// into an error. The zone is written for UTM alone.
std::string ProjectionKeyword(const OGRSpatialReference& srs, std::string& zone) {
    if (srs.IsGeographic()) return "GEOGRAPHIC";
    if (srs.IsGeocentric()) return "GEOCENTRIC";
    int north = 0;
    // UTM has to be tested before the table: its method is Transverse Mercator, so the lookup
    // below would report it as TRANSVERSE.
    if (const int utm = srs.GetUTMZone(&north)) {
        zone = std::to_string(utm);
        return "UTM";
    }
    static const std::map<std::string, std::string> keywords = {
        {SRS_PT_ALBERS_CONIC_EQUAL_AREA, "ALBERS"},   {SRS_PT_LAMBERT_CONFORMAL_CONIC_2SP, "LAMBERT"},
        {SRS_PT_TRANSVERSE_MERCATOR, "TRANSVERSE"},   {SRS_PT_MERCATOR_1SP, "MERCATOR"},
        {SRS_PT_MERCATOR_2SP, "MERCATOR"},            {SRS_PT_POLAR_STEREOGRAPHIC, "POLAR"},
        {SRS_PT_POLYCONIC, "POLYCONIC"},              {SRS_PT_LAMBERT_AZIMUTHAL_EQUAL_AREA, "LAMBERT_AZIMUTHAL"},
        {SRS_PT_ROBINSON, "ROBINSON"},                {SRS_PT_SINUSOIDAL, "SINUSOIDAL"},
    };
    const char* method = srs.GetAttrValue("PROJECTION");
    if (!method) return "";
    const auto keyword = keywords.find(method);
    // A method outside the table is reported under its well-known-text name in upper case.
    return keyword != keywords.end() ? keyword->second : AsciiUpper(method);
}

std::string UnitsKeyword(const OGRSpatialReference& srs) {
    if (srs.IsGeographic()) {
        // GDAL gives the size of the unit in radians, and 0.0174532925199433 is one degree. The
        // tolerance absorbs the rounding of factors written in the text.
        const double radians = srs.GetAngularUnits();
        if (std::fabs(radians - 0.0174532925199433) < 1e-12) return "DD";
        return std::fabs(radians - 1.0) < 1e-12 ? "RADIANS" : FormatNumber(radians);
    }
    const double metres = srs.GetLinearUnits();
    if (metres == 1.0) return "METERS";
    // 1200/3937 m is the US survey foot. Another unit is reported as units per metre, the inverse
    // of GDAL's factor: 0.3048 becomes 1 / 0.3048, about 3.28084.
    if (std::fabs(metres - 1200.0 / 3937.0) < 1e-12) return "FEET";
    return FormatNumber(1.0 / metres);
}

std::string DatumKeyword(const OGRSpatialReference& srs) {
    static const std::map<std::string, std::string> datums = {
        {"4267", "NAD27"}, {"4269", "NAD83"}, {"4326", "WGS84"}, {"4322", "WGS72"}, {"4283", "GDA94"}, {"4230", "EUR"},
    };
    // The datum is recognised by the EPSG code of the geographic system, for example 4267 for
    // NAD27. Without a code, or with one outside the table, the datum is left empty.
    const char* code = srs.GetAuthorityCode("GEOGCS");
    const auto datum = code ? datums.find(code) : datums.end();
    return datum != datums.end() ? datum->second : "";
}

Description FromWellKnownText(const std::string& text, const std::string& dataset) {
    OGRSpatialReference srs;
    if (srs.importFromWkt(text.c_str()) != OGRERR_NONE) Fail(dataset, "has a prj.adf that cannot be read");
    // May add EPSG codes that the text lacks, which DatumKeyword relies on. The result is ignored
    // because a system that cannot be identified can still be described.
    srs.AutoIdentifyEPSG();
    Description description;
    description.projection = ProjectionKeyword(srs, description.zone);
    description.units = UnitsKeyword(srs);
    description.datum = DatumKeyword(srs);
    OGRErr error = OGRERR_NONE;
    // The spheroid is matched by its axes, whatever name the text gives it; without a match the
    // field stays empty.
    if (const Spheroid* spheroid = FindSpheroidByAxes(srs.GetSemiMajor(&error), srs.GetSemiMinor(&error))) {
        description.spheroid = spheroid->keyword;
    }
    return description;
}

}  // namespace

Description DescribeDataset(const std::string& datasetPath) {
    std::string text;
    try {
        text = ReadPrjAdfText(PrjAdfOf(datasetPath));
    } catch (const EngineError&) {
        Fail(datasetPath, "has a prj.adf that cannot be read");
    }
    const std::vector<std::string> lines = LinesOf(text);
    if (lines.empty()) Fail(datasetPath, "has an empty prj.adf");
    // The keyword form works on the trimmed lines, while well-known text is handed to GDAL whole,
    // with its line breaks.
    const Description description =
        IsWellKnownTextForm(text) ? FromWellKnownText(text, datasetPath) : FromKeywords(lines);
    // The projection is the one item that must be present in both forms; units, zone, datum and
    // spheroid may stay empty.
    if (description.projection.empty()) Fail(datasetPath, "has a prj.adf without a Projection line");
    return description;
}

}  // namespace vel::prj
