/*
 * Builds the benchmark inputs: a surface computed from row and column alone is written in strips
 * through the grid writer, and a projection file is put beside the grid. The caller picks an entry
 * of the fixed projection table, which supplies the grid's corner, its own description and the
 * text of the projection file. Cells depend on neither the projection nor earlier runs, so equal
 * sizes and cell types give equal values.
 */
#include "bench/engine/BenchProjections.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/engine/grid/GridWriter.h"

namespace quarnet::bench {
namespace {

constexpr double kCellSize = 10;
// Rows written to the grid writer at a time.
constexpr int kRowsPerWrite = 64;

// The input system is stated twice, here for the grid itself and in the INPUT part of the matching
// projection file below; a change to one needs the same change in the other.
constexpr const char* kUtm13PrjAdf =
    "Projection    UTM\nZone          13\nDatum         NAD83\nSpheroid      GRS80\nUnits         METERS\n"
    "Zunits        NO\nParameters    \n";
constexpr const char* kAlbersPrjAdf =
    "Projection    ALBERS\nDatum         NAD83\nSpheroid      GRS80\nUnits         METERS\nZunits        NO\n"
    "Xshift        0.0\nYshift        0.0\nParameters    \n"
    "  29 30  0.0 /* 1st standard parallel\n  45 30  0.0 /* 2nd standard parallel\n"
    " -96  0  0.0 /* central meridian\n  23  0  0.0 /* latitude of projection's origin\n"
    "0.0 /* false easting (meters)\n0.0 /* false northing (meters)\n";

constexpr const char* kUtmToGeographic =
    "INPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n"
    "OUTPUT\nPROJECTION GEOGRAPHIC\nUNITS DD\nDATUM NAD83\nPARAMETERS\nEND\n";
constexpr const char* kAlbersToUtm =
    "INPUT\nPROJECTION ALBERS\nUNITS METERS\nDATUM NAD83\nPARAMETERS\n29 30 0\n45 30 0\n-96 0 0\n23 0 0\n0\n0\n"
    "OUTPUT\nPROJECTION UTM\nZONE 13\nUNITS METERS\nDATUM NAD83\nPARAMETERS\nEND\n";

// Waves across the rows and a slope across the columns, so that no two
// neighbouring cells are equal and every kernel sees a curve.
float Surface(int row, int column) {
    return static_cast<float>(std::sin(row * 0.01) * 100.0 + std::cos(column * 0.003) * 50.0 + column * 0.05);
}

// Whole tenths of the surface: from about -1500 to 5500 at 8000 cells a
// side, well inside Int16, so that GDAL reads the integer grid as Int16.
std::int32_t IntegerSurface(int row, int column) {
    // Rounds to the nearest whole number instead of cutting towards zero: at row 0, column 0 the
    // surface is 0 + 50 + 0 = 50, stored as 500.
    return static_cast<std::int32_t>(std::lround(Surface(row, column) * 10.0f));
}

template <typename Cell, typename Make>
void WriteSurface(vel::grid::GridWriter& writer, int size, Make make) {
    std::vector<Cell> rows(static_cast<std::size_t>(size) * kRowsPerWrite);
    for (int first = 0; first < size; first += kRowsPerWrite) {
        // The last strip may be short: 300 rows go out as four strips of 64 and one of 44. The
        // buffer keeps its full size, and count tells the writer how much of it to take.
        const int count = std::min(kRowsPerWrite, size - first);
        for (int r = 0; r < count; ++r) {
            for (int c = 0; c < size; ++c) rows[static_cast<std::size_t>(r) * size + c] = make(first + r, c);
        }
        writer.WriteRows(count, rows.data());
    }
}

}  // namespace

std::optional<BenchCells> BenchCellsNamed(const std::string& name) {
    if (name == "Float32") return BenchCells::Float32;
    if (name == "Int16") return BenchCells::Int16;
    return std::nullopt;
}

const char* NameOf(BenchCells cells) { return cells == BenchCells::Int16 ? "Int16" : "Float32"; }

const std::vector<BenchProjection>& BenchProjections() {
    // Order matters: the small-request benchmark takes the first entry and prints it as UTM to
    // geographic.
    static const std::vector<BenchProjection> projections = {
        {"UTM>geographic", kUtm13PrjAdf, kUtmToGeographic, 400000, 4500000},
        {"Albers>UTM", kAlbersPrjAdf, kAlbersToUtm, -840000, 2000000},
    };
    return projections;
}

std::filesystem::path WriteBenchInput(const BenchProjection& projection, int size, const std::filesystem::path& folder,
                                      BenchCells cells) {
    vel::grid::GridSpec spec;
    spec.columns = spec.rows = size;
    spec.cellSize = kCellSize;
    spec.left = projection.left;
    spec.top = projection.top;
    spec.cellType = cells == BenchCells::Int16 ? vel::grid::CellType::Integer : vel::grid::CellType::Float;
    vel::grid::GridWriter writer(folder, spec);
    writer.SetProjectionText(projection.prjAdf);
    // The C++ cell type must match spec.cellType set above; the Int16 choice still hands the
    // writer 32-bit integers.
    if (cells == BenchCells::Int16) WriteSurface<std::int32_t>(writer, size, IntegerSurface);
    else WriteSurface<float>(writer, size, Surface);
    writer.Finish();
    std::filesystem::path prj = folder;
    // Appends to the folder's name instead of adding a path component: work/input gives
    // work/input.prj, next to the grid and not in it.
    prj += ".prj";
    std::ofstream(prj) << projection.prjFile;
    return prj;
}

}  // namespace quarnet::bench
