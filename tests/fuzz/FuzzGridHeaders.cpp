// Fuzzes the header files of an input grid as a PROJECT run reads them: the
// input is split into hdr.adf (its first 308 bytes, the size of a real one),
// dblbnd.adf (the next 32) and sta.adf (the rest); a file whose part is empty
// is left out. They go into one grid folder beside the cells and the prj.adf
// of a small real grid, which is opened as the engine opens its input and read
// as the engine reads it: its header's cell type and its blocks checked, the
// band's type, colour map, geographic area and planned output shape, and,
// where the run gets that far, the cells at both corners as the warp would
// read them.
// The engine's refusals are vel::EngineError; any other exception escapes.

#include <cpl_conv.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/GdalErrorCapture.h"
#include "platform/engine/base/GdalHandles.h"
#include "platform/engine/gridwarp/BandCellType.h"
#include "platform/engine/gridwarp/GridCompanions.h"
#include "platform/engine/gridwarp/InputBlocks.h"
#include "platform/engine/gridwarp/InputGridHeader.h"
#include "platform/engine/gridwarp/OutputShape.h"
#include "platform/engine/prj/PrjAdfReader.h"
#include "platform/engine/prj/ProjBridge.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "platform/engine/prj/TransformationReport.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

namespace fs = std::filesystem;
using quarnet::fuzz::FuzzScratch;

constexpr std::size_t kHeaderBytes = 308;
constexpr std::size_t kBoundsBytes = 32;
// Cells read at each corner, across and down.
constexpr int kCornerCells = 8;

// The grid folder, its cell files and prj.adf copied once from the sample grid.
fs::path MakeGrid(const FuzzScratch& scratch) {
    const fs::path grid = scratch.Root() / "grid";
    fs::create_directory(grid);
    for (const char* name : {"w001001.adf", "w001001x.adf", "prj.adf"}) {
        fs::copy_file(fs::path(QUARNET_FUZZ_GRID) / name, grid / name, fs::copy_options::overwrite_existing);
    }
    return grid;
}

std::string SectionWkt(const char* keywords) {
    return vel::prj::Wkt2(*vel::prj::TranslateSection(vel::prj::PrjAdfSection(keywords)));
}

// The systems of the run: the sample grid's own, and geographic WGS84.
const std::string& InputWkt() {
    static const std::string wkt =
        SectionWkt("PROJECTION UTM\nZONE 55\nDATUM GDA94\nUNITS METERS\nYSHIFT 10000000\nPARAMETERS\n");
    return wkt;
}

const std::string& OutputWkt() {
    static const std::string wkt = SectionWkt("PROJECTION GEOGRAPHIC\nDATUM WGS84\nUNITS DD\nPARAMETERS\n");
    return wkt;
}

void WriteHeaders(const fs::path& grid, const std::uint8_t* data, std::size_t size) {
    const std::size_t header = std::min(size, kHeaderBytes);
    const std::size_t bounds = std::min(size - header, kBoundsBytes);
    FuzzScratch::Write(grid / "hdr.adf", data, header, true);
    FuzzScratch::Write(grid / "dblbnd.adf", data + header, bounds, true);
    FuzzScratch::Write(grid / "sta.adf", data + header + bounds, size - header - bounds, true);
}

// The output shape the run would plan from the input's extent; false where
// the run stops before it reads a cell.
bool PlanOutput(GDALDataset& input) {
    CPLStringList options;
    options.SetNameValue("SRC_SRS", InputWkt().c_str());
    options.SetNameValue("DST_SRS", OutputWkt().c_str());
    const vel::TransformerPtr transformer(
        GDALCreateGenImgProjTransformer2(GDALDataset::ToHandle(&input), nullptr, options.List()));
    if (!transformer) return false;
    double transform[6] = {};
    double extent[4] = {};
    int columns = 0, rows = 0;
    if (GDALSuggestedWarpOutput2(GDALDataset::ToHandle(&input), GDALGenImgProjTransform, transformer.get(), transform,
                                 &columns, &rows, extent, 0) != CE_None) {
        return false;
    }
    try {
        vel::ShapeOutput("fuzzed", {extent[0], extent[1], extent[2], extent[3]}, transform[1], std::nullopt);
    } catch (const vel::EngineError&) {
        return false;
    }
    return true;
}

void ReadCorner(GDALRasterBand& band, int left, int top) {
    const int columns = std::min(kCornerCells, band.GetXSize() - left);
    const int rows = std::min(kCornerCells, band.GetYSize() - top);
    std::vector<float> cells(static_cast<std::size_t>(kCornerCells) * kCornerCells);
    (void)band.RasterIO(GF_Read, left, top, columns, rows, cells.data(), columns, rows, GDT_Float32, 0, 0);
}

void ReadAsInput(const fs::path& grid) {
    vel::GdalErrorCapture errors;
    const vel::DatasetPtr input(GDALDataset::FromHandle(
        GDALOpenEx(grid.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
    if (!input || input->GetRasterCount() < 1) return;
    try {
        vel::CheckInputGridHeader(grid);
        vel::CheckInputBlocks(*input, grid.string());
    } catch (const vel::EngineError&) {
        return;
    }
    GDALRasterBand& band = *input->GetRasterBand(1);
    const GDALDataType type = band.GetRasterDataType();
    vel::BandCellTypeOf(type);
    const vel::GridCompanions companions(
        band, GDALDataTypeIsFloating(type) ? vel::grid::CellType::Float : vel::grid::CellType::Integer,
        vel::Resampling::Nearest);
    vel::prj::TransformationReport::AreaOf(*input, InputWkt());
    if (!PlanOutput(*input)) return;
    ReadCorner(band, 0, 0);
    ReadCorner(band, std::max(0, band.GetXSize() - kCornerCells), std::max(0, band.GetYSize() - kCornerCells));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GDALAllRegister();
    // No .aux.xml beside the scratch grid: every input starts from the same folder.
    CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzScratch scratch("grid-headers");
    static const fs::path grid = MakeGrid(scratch);
    WriteHeaders(grid, data, size);
    ReadAsInput(grid);
    return 0;
}
