/*
 * Copies a vector dataset into plain structs through GDAL, so that tests can compare it after the
 * dataset is closed. ReadLayersWithGdal walks layers, features and fields, and hands each geometry
 * to AddPoints, which calls itself for the rings of a polygon and the parts of a collection.
 * Points are added to one flat list in that order, with no mark between parts.
 */
#include "tests/support/OgrReadBack.h"

#include <cpl_conv.h>
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <memory>

namespace quarnet::testing {
namespace {

void AddPoints(const OGRGeometry* geometry, OgrFeature& feature) {
    if (geometry == nullptr) return;
    // Flattening drops the Z and M variants of a type, so a 3D point is read as a point by its x
    // and y.
    const OGRwkbGeometryType type = wkbFlatten(geometry->getGeometryType());
    if (type == wkbPoint) {
        const auto* point = geometry->toPoint();
        feature.coordinates.push_back({point->getX(), point->getY()});
    } else if (type == wkbLineString || type == wkbLinearRing) {
        const auto* line = geometry->toSimpleCurve();
        for (int i = 0; i < line->getNumPoints(); ++i) feature.coordinates.push_back({line->getX(i), line->getY(i)});
    } else if (type == wkbPolygon) {
        const auto* polygon = geometry->toPolygon();
        // Holes are taken off the area, but their rings add to the perimeter: a 4 by 4 square with
        // a 1 by 1 hole has area 15 and perimeter 20.
        feature.area = polygon->get_Area();
        for (const OGRLinearRing* ring : *polygon) {
            AddPoints(ring, feature);
            feature.perimeter += ring->get_Length();
        }
    } else if (OGR_GT_IsSubClassOf(type, wkbGeometryCollection)) {
        // Multipoints, multilines and multipolygons are subclasses of a collection, so they come
        // here too.
        for (const OGRGeometry* part : *geometry->toGeometryCollection()) AddPoints(part, feature);
    }
}

}  // namespace

std::map<std::string, OgrLayer> ReadLayersWithGdal(const std::filesystem::path& dataset) {
    static const bool registered = [] {
        GDALAllRegister();
        return true;
    }();
    (void)registered;
    std::map<std::string, OgrLayer> layers;
    std::unique_ptr<GDALDataset> opened(
        GDALDataset::Open(dataset.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (!opened) {
        ADD_FAILURE() << "GDAL cannot open " << dataset << ": " << CPLGetLastErrorMsg();
        return layers;
    }
    for (OGRLayer* layer : opened->GetLayers()) {
        OgrLayer& read = layers[layer->GetName()];
        read.name = layer->GetName();
        layer->ResetReading();
        for (const auto& feature : *layer) {
            OgrFeature copy;
            copy.id = feature->GetFID();
            for (int i = 0; i < feature->GetFieldCount(); ++i) {
                const OGRFieldDefn* field = feature->GetFieldDefnRef(i);
                // A field that is null or unset reads as an empty string, and as 0 among the
                // numbers.
                copy.fields[field->GetNameRef()] = feature->GetFieldAsString(i);
                const OGRFieldType type = field->GetType();
                if (type == OFTInteger || type == OFTInteger64 || type == OFTReal) {
                    copy.numbers[field->GetNameRef()] = feature->GetFieldAsDouble(i);
                }
            }
            AddPoints(feature->GetGeometryRef(), copy);
            read.features.push_back(std::move(copy));
        }
    }
    return layers;
}

}  // namespace quarnet::testing
