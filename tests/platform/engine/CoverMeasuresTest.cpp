// The measures of a double precision coverage projected far from the origin
// (a transverse Mercator of false easting 5,000 km and false northing
// 3,000 km), against its own vertices as GDAL reads them back: AREA,
// PERIMETER and LENGTH are those of the stored vertices to 1e-12. GDAL's own
// polygon area sums the products of the coordinates as they are, which at
// these distances keeps only about ten digits of a small polygon's area, so
// the vertices are measured here in long double about a vertex of their own.

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/engine/CoverTestSupport.h"
#include "tests/platform/engine/EngineLineTest.h"
#include "tools/coverage/SyntheticCoverage.h"

namespace vel {
namespace {

namespace fs = std::filesystem;
using namespace vel::testing;

constexpr const char* kFarTransverseMercator =
    "PROJECTION TRANSVERSE\nDATUM NAD27\nUNITS METERS\nPARAMETERS\n0.9996\n-105 0 0\n0 0 0\n5000000\n3000000\n";

using Vertices = std::vector<OGRRawPoint>;

long double CarefulLength(const Vertices& line) {
    long double sum = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        sum += std::hypot(static_cast<long double>(line[i].x) - line[i - 1].x,
                          static_cast<long double>(line[i].y) - line[i - 1].y);
    }
    return sum;
}

// The area a closed ring encloses, about its first vertex.
long double CarefulArea(const Vertices& ring) {
    long double sum = 0;
    const long double x0 = ring.front().x, y0 = ring.front().y;
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        sum += (ring[i].x - x0) * (ring[i + 1].y - y0) - (ring[i + 1].x - x0) * (ring[i].y - y0);
    }
    return std::fabs(sum / 2);
}

Vertices VerticesOf(const OGRSimpleCurve& curve) {
    Vertices vertices(static_cast<std::size_t>(curve.getNumPoints()));
    curve.getPoints(vertices.data());
    return vertices;
}

// What one feature's stored vertices measure, and what its table says.
struct Measured {
    std::int64_t id;
    double stored;        // AREA (its size: the outside polygon's is negative), PERIMETER or LENGTH
    long double careful;  // of the vertices
};

struct Measures {
    std::vector<Measured> areas, perimeters, lengths;
};

Measures MeasureWithGdal(const fs::path& coverage) {
    Measures measures;
    std::unique_ptr<GDALDataset> dataset(
        GDALDataset::Open(coverage.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (!dataset) {
        ADD_FAILURE() << "GDAL cannot open " << coverage;
        return measures;
    }
    if (OGRLayer* pal = dataset->GetLayerByName("PAL")) {
        for (const auto& feature : *pal) {
            const OGRGeometry* geometry = feature->GetGeometryRef();
            if (geometry == nullptr || wkbFlatten(geometry->getGeometryType()) != wkbPolygon) continue;
            // The first ring bounds the polygon, the others are its islands.
            long double area = 0, perimeter = 0;
            bool outer = true;
            for (const OGRLinearRing* ring : *geometry->toPolygon()) {
                const Vertices vertices = VerticesOf(*ring);
                area += (outer ? 1 : -1) * CarefulArea(vertices);
                perimeter += CarefulLength(vertices);
                outer = false;
            }
            measures.areas.push_back({feature->GetFID(), std::fabs(feature->GetFieldAsDouble("AREA")), area});
            measures.perimeters.push_back({feature->GetFID(), feature->GetFieldAsDouble("PERIMETER"), perimeter});
        }
    }
    if (OGRLayer* arcs = dataset->GetLayerByName("ARC")) {
        for (const auto& feature : *arcs) {
            const OGRGeometry* geometry = feature->GetGeometryRef();
            if (geometry == nullptr || wkbFlatten(geometry->getGeometryType()) != wkbLineString) continue;
            measures.lengths.push_back(
                {feature->GetFID(), feature->GetFieldAsDouble("LENGTH"), CarefulLength(VerticesOf(*geometry->toLineString()))});
        }
    }
    return measures;
}

void ExpectOfTheVertices(const std::vector<Measured>& measured, std::size_t count, const char* what) {
    EXPECT_EQ(measured.size(), count) << what;
    for (const Measured& m : measured) {
        const double careful = static_cast<double>(m.careful);
        EXPECT_NEAR(m.stored, careful, 1e-12 * careful) << what << " of feature " << m.id;
    }
}

class CoverMeasuresTest : public EngineLineTest {
protected:
    fs::path ProjectFar(const fs::path& input, const std::string& inputSubcommand = {}) {
        const fs::path output = dir_ / ("far" + input.filename().string());
        std::string section = kUtm13Nad27;
        if (!inputSubcommand.empty()) section.insert(section.find('\n') + 1, inputSubcommand + "\n");
        const std::string prj = Write("far.prj", ProjectionFileText(section, kFarTransverseMercator));
        EXPECT_EQ(Run("Precision Single Double"), 0) << Lines();
        EXPECT_EQ(Run("Project Cover " + input.string() + " " + output.string() + " " + prj), 0) << Lines();
        return output;
    }
};

TEST_F(CoverMeasuresTest, PolygonsFarFromTheOriginHaveTheAreaAndPerimeterOfTheirVertices) {
    // Cells of 7.5 m, each edge an arc of five vertices, projected to near (4.9e6, 7.4e6).
    quarnet::tools::WritePolygonCoverage(dir_ / "cells", {6, 5, 5, 7.5, coverage::Precision::Double});
    const Measures measures = MeasureWithGdal(ProjectFar(dir_ / "cells"));
    // Every cell; GDAL gives the outside polygon no rings.
    ExpectOfTheVertices(measures.areas, 30, "AREA");
    ExpectOfTheVertices(measures.perimeters, 30, "PERIMETER");
}

// Densified, each arc of 30 m has a million vertices, whose lengths added
// one by one would drift by a few parts in 1e12.
TEST_F(CoverMeasuresTest, LinesFarFromTheOriginHaveTheLengthOfTheirVertices) {
    quarnet::tools::WriteLineCoverage(dir_ / "roads", {2, 4, 0, coverage::Precision::Double});
    ExpectOfTheVertices(MeasureWithGdal(ProjectFar(dir_ / "roads", "DENSIFY 0.00003")).lengths, 2, "LENGTH");
}

}  // namespace
}  // namespace vel
