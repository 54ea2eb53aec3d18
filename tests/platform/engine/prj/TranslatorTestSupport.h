#pragma once
// Sections made in tests, and points projected with their spatial reference.

#include <ogr_spatialref.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/prj/ProjectionSections.h"

namespace vel::prj::testing {

// A section of these subcommand lines and parameter lines.
ProjectionSection Section(std::vector<std::string> subcommands, std::vector<std::string> parameters = {});
// The section's spatial reference (raises what TranslateSection raises).
std::unique_ptr<OGRSpatialReference> Translate(const ProjectionSection& section);
// A longitude and latitude on the system's own datum, in its coordinates.
std::array<double, 2> Project(const OGRSpatialReference& crs, double longitude, double latitude);
// Coordinates of `from` in `to`, through whatever datum shift PROJ picks.
std::array<double, 2> Transform(const OGRSpatialReference& from, const OGRSpatialReference& to, double x, double y);
// The message TranslateSection raises, or "" when it raises none.
std::string TranslationError(const ProjectionSection& section);
// The system GDAL reads from a dataset folder (a grid, or a coverage's first
// layer); nullptr when it reads none.
std::unique_ptr<OGRSpatialReference> GdalReadingOfDataset(const std::string& folder);
// The system GDAL reads from this prj.adf text, in a copy of a sample grid.
std::unique_ptr<OGRSpatialReference> GdalReadingOfPrjAdf(const std::string& text);
// The system GDAL reads from the section's own lines, as a prj.adf holds them
// (OGRSpatialReference::importFromESRI); nullptr when it reads none.
std::unique_ptr<OGRSpatialReference> GdalReadingOfSection(const ProjectionSection& section);
// The same system: equivalent for GDAL, or on the same datum with the same
// PROJ definition to nine significant digits.
bool SameSystem(const OGRSpatialReference& a, const OGRSpatialReference& b);

}  // namespace vel::prj::testing
