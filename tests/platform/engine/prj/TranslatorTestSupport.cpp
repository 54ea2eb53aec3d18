/*
 * Builds projection sections for tests and reads the same sections through GDAL, so that a
 * translation can be checked against an independent reading. A section reaches GDAL either as its
 * raw lines or as prj.adf text placed in a copied grid. The resulting systems are then compared as
 * definitions, or by projecting a point with both. The helpers share no state of their own, but
 * reading a dataset registers GDAL's drivers and changes a GDAL option for the whole process.
 */
#include "tests/platform/engine/prj/TranslatorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include <cpl_conv.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "tests/support/DatasetFixtures.h"
#include "tests/support/TempDir.h"

namespace vel::prj::testing {

ProjectionSection Section(std::vector<std::string> subcommands, std::vector<std::string> parameters) {
    return {std::move(subcommands), "PARAMETERS", std::move(parameters)};
}

std::unique_ptr<OGRSpatialReference> Translate(const ProjectionSection& section) { return TranslateSection(section); }

std::array<double, 2> Transform(const OGRSpatialReference& from, const OGRSpatialReference& to, double x, double y) {
    std::unique_ptr<OGRCoordinateTransformation> transformation(OGRCreateCoordinateTransformation(&from, &to));
    // Transform overwrites x and y in place. A failure is recorded without ending the test, so the
    // caller goes on with {0, 0}.
    if (!transformation || !transformation->Transform(1, &x, &y)) {
        ADD_FAILURE() << "no transformation";
        return {0, 0};
    }
    return {x, y};
}

std::array<double, 2> Project(const OGRSpatialReference& crs, double longitude, double latitude) {
    std::unique_ptr<OGRSpatialReference> geographic(crs.CloneGeogCS());
    // Only the clone is set to take longitude first. crs keeps its own axis mapping, which decides
    // the order of the two results.
    geographic->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return Transform(*geographic, crs, longitude, latitude);
}

std::string TranslationError(const ProjectionSection& section) {
    try {
        TranslateSection(section);
        return "";
    } catch (const EngineError& e) {
        return e.what();
    }
}

namespace {

std::vector<std::string> ProjTokens(const OGRSpatialReference& srs) {
    char* text = nullptr;
    srs.exportToProj4(&text);
    // The text is allocated by GDAL even when the export fails, and a std::string cannot be built
    // from null.
    std::istringstream stream(text ? text : "");
    CPLFree(text);
    std::vector<std::string> tokens;
    for (std::string token; stream >> token;) tokens.push_back(token);
    return tokens;
}

// "+k=0.9996012717" and "+k=0.999601272" are the same to a tenth of a
// millimetre on the earth.
bool SameToken(const std::string& a, const std::string& b) {
    const std::size_t equals = a.find('=');
    // Tokens without a value, such as +no_defs, and tokens with different keys must match as text.
    if (equals == std::string::npos || a.compare(0, equals, b, 0, b.find('=')) != 0) return a == b;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str() + equals + 1, &endA);
    const double y = std::strtod(b.c_str() + b.find('=') + 1, &endB);
    if (*endA != '\0' || *endB != '\0') return a == b;
    // The tolerance is absolute below 1 and relative above it: a false easting of 500000 may
    // differ by 0.0005, a scale factor near 1 by 1e-9.
    return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x));
}

}  // namespace

std::unique_ptr<OGRSpatialReference> GdalReadingOfDataset(const std::string& folder) {
    GDALAllRegister();
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    std::unique_ptr<GDALDataset> dataset(
        GDALDataset::Open(folder.c_str(), GDAL_OF_RASTER | GDAL_OF_VECTOR | GDAL_OF_READONLY));
    if (!dataset) return nullptr;
    const OGRSpatialReference* srs = dataset->GetRasterCount() > 0 ? dataset->GetSpatialRef()
                                     : dataset->GetLayerCount() > 0 ? dataset->GetLayer(0)->GetSpatialRef()
                                                                    : nullptr;
    // The reference belongs to the dataset, which closes on return, so the caller gets a clone.
    return srs ? std::unique_ptr<OGRSpatialReference>(srs->Clone()) : nullptr;
}

std::unique_ptr<OGRSpatialReference> GdalReadingOfPrjAdf(const std::string& text) {
    quarnet::testing::TempDir dir;
    const std::filesystem::path grid = dir / "grid";
    std::filesystem::copy(quarnet::testing::SampleData() / "grid_abc3x1" / "abc3x1", grid);
    // The temporary stream closes at the end of this statement, so the new text is on disk before
    // GDAL opens the grid.
    std::ofstream(grid / "prj.adf", std::ios::binary | std::ios::trunc) << text;
    return GdalReadingOfDataset(grid.string());
}

std::unique_ptr<OGRSpatialReference> GdalReadingOfSection(const ProjectionSection& section) {
    std::vector<std::string> lines = section.subcommands;
    lines.push_back(section.parametersLine);
    lines.insert(lines.end(), section.parameters.begin(), section.parameters.end());
    std::vector<char*> list;
    // The pointers lead into the strings of lines, which must not change from here until the
    // import is done.
    for (std::string& line : lines) list.push_back(line.data());
    list.push_back(nullptr);
    CPLErrorHandlerPusher quiet(CPLQuietErrorHandler, nullptr);
    auto srs = std::make_unique<OGRSpatialReference>();
    if (srs->importFromESRI(list.data()) != OGRERR_NONE) return nullptr;
    return srs;
}

bool SameSystem(const OGRSpatialReference& a, const OGRSpatialReference& b) {
    const char* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS",
                             nullptr};
    if (a.IsSame(&b, options)) return true;
    const char* datumA = a.GetAttrValue("DATUM");
    const char* datumB = b.GetAttrValue("DATUM");
    // The datum names are compared separately because a PROJ string may give only an ellipsoid.
    if (!datumA || !datumB || std::string(datumA) != datumB) return false;
    const std::vector<std::string> x = ProjTokens(a);
    const std::vector<std::string> y = ProjTokens(b);
    // Two failed exports would both be empty and must not count as equal.
    if (x.size() != y.size() || x.empty()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!SameToken(x[i], y[i])) return false;
    }
    return true;
}

}  // namespace vel::prj::testing
