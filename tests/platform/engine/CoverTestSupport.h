#pragma once
// What the coverage projection tests share: sample workspaces copied into a
// temp folder, projection files made of two sections, the output system as
// the engine translates it, and ogr2ogr's projection of the same input.

#include <filesystem>
#include <string>

#include "tests/platform/engine/EngineLineTest.h"

namespace vel::testing {

// Sections of projection files (without INPUT / OUTPUT and END).
inline constexpr const char* kUtm13Nad27 = "PROJECTION UTM\nZONE 13\nDATUM NAD27\nUNITS METERS\nPARAMETERS\n";
inline constexpr const char* kUtm12Nad83 = "PROJECTION UTM\nZONE 12\nDATUM NAD83\nUNITS METERS\nPARAMETERS\n";
inline constexpr const char* kGeographicWgs84 = "PROJECTION GEOGRAPHIC\nDATUM WGS84\nUNITS DD\nPARAMETERS\n";
// The points sample has no prj.adf; its numbers fit a transverse Mercator with a large false easting.
inline constexpr const char* kPointsSystem =
    "PROJECTION TRANSVERSE\nDATUM NAD83\nUNITS METERS\nPARAMETERS\n0.9996\n-105 0 0\n0 0 0\n5000000\n0\n";

std::string ProjectionFileText(const std::string& input, const std::string& output);

// A writable copy of a sample's workspace (cov_polygons...) under folder; the workspace.
std::filesystem::path CopySampleWorkspace(const std::string& sample, const std::filesystem::path& folder);

// The system of a section as the engine translates it, as WKT.
std::string SectionWkt(const std::string& section);

// ogr2ogr's projection of input into a GeoPackage, feature ids kept; the
// source system is the input's own unless sourceWkt is given.
void Ogr2ogr(const std::filesystem::path& input, const std::filesystem::path& geopackage, const std::string& targetWkt,
             const std::string& sourceWkt = {});

}  // namespace vel::testing
