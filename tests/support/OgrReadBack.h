#pragma once
// What GDAL reads of a vector dataset (a coverage folder, a GeoPackage):
// every layer, every feature with its id, its fields and its coordinates.
// Each call opens the dataset afresh.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quarnet::testing {

struct OgrCoordinate {
    double x = 0;
    double y = 0;
};

struct OgrFeature {
    std::int64_t id = 0;
    std::map<std::string, std::string> fields;  // every field as GDAL prints it
    std::map<std::string, double> numbers;      // the numeric fields
    // The geometry's points: a point, a line's vertices, a polygon's rings one after another.
    std::vector<OgrCoordinate> coordinates;
    double area = 0;       // of a polygon geometry
    double perimeter = 0;  // of a polygon geometry's rings
};

struct OgrLayer {
    std::string name;
    std::vector<OgrFeature> features;  // in reading order
};

// By layer name; empty when GDAL cannot open the dataset (a test failure is added).
std::map<std::string, OgrLayer> ReadLayersWithGdal(const std::filesystem::path& dataset);

}  // namespace quarnet::testing
