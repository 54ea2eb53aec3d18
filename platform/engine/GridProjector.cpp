/*
 * Warps a raster grid into another coordinate system and writes it as a new folder. Project checks
 * the output path, translates both sections of the projection file, opens the input and plans the
 * output's extent and shape. Then each band of rows is created in memory, filled by GDAL's warper
 * and copied to the writer from the top down, so the whole output is never held at once. The
 * folder under construction is renamed after the writer has finished; an exception before that
 * removes it. Captured GDAL messages explain failures and become warnings at the end.
 */
#include "platform/engine/GridProjector.h"

#include <cpl_string.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gdalwarper.h>
#include <ogr_spatialref.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineError.h"
#include "platform/engine/GdalErrorCapture.h"
#include "platform/engine/MessageList.h"
#include "platform/engine/grid/GridWriter.h"
#include "platform/engine/prj/SectionTranslator.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

struct TransformerDestroyer {
    void operator()(void* transformer) const { GDALDestroyGenImgProjTransformer(transformer); }
};
using TransformerPtr = std::unique_ptr<void, TransformerDestroyer>;

// The output grid: its shape in the output system.
struct OutputGrid {
    grid::GridSpec spec;
    std::string wkt;
};

std::string WithReason(const std::string& what, const GdalErrorCapture& errors) {
    const std::string reason = errors.Failures();
    return reason.empty() ? what : what + ": " + reason;
}

void RegisterDrivers() {
    // A static local is initialized once even when several threads arrive together, so the drivers
    // are registered a single time per process.
    static const bool registered = [] {
        GDALAllRegister();
        return true;
    }();
    (void)registered;
}

std::string ToWkt(const OGRSpatialReference& srs) {
    char* text = nullptr;
    const char* options[] = {"FORMAT=WKT2_2019", nullptr};
    srs.exportToWkt(&text, options);
    std::string wkt = text ? text : "";
    // The text was allocated by GDAL and must go back through CPLFree, after it has been copied
    // into the string.
    CPLFree(text);
    return wkt;
}

DatasetPtr OpenInput(const std::string& path, GdalErrorCapture& errors) {
    std::error_code ec;
    // Checked apart from the open so that a mistyped path is reported as missing and not as an
    // unreadable grid.
    if (!fs::is_directory(path, ec)) throw EngineError("Project: the input grid " + path + " does not exist.");
    DatasetPtr dataset(GDALDataset::FromHandle(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr,
                                                          nullptr, nullptr)));
    if (!dataset || dataset->GetRasterCount() < 1) {
        throw EngineError(WithReason("Project: the input grid " + path + " cannot be read", errors));
    }
    return dataset;
}

grid::CellType CellTypeOf(GDALDataType type) {
    return GDALDataTypeIsFloating(type) ? grid::CellType::Float : grid::CellType::Integer;
}

GDALResampleAlg GdalMethod(Resampling resampling) {
    switch (resampling) {
        case Resampling::Bilinear: return GRA_Bilinear;
        case Resampling::Cubic: return GRA_Cubic;
        case Resampling::Nearest: break;
    }
    // Nearest leaves the switch and ends here, as would a value outside the enumeration.
    return GRA_NearestNeighbour;
}

TransformerPtr MakeTransformer(GDALDataset& source, const std::string& sourceWkt, GDALDataset* destination,
                               const std::string& destinationWkt) {
    CPLStringList options;
    // Overrides the system stored with the dataset: the INPUT section of the projection file
    // decides how the source coordinates are read.
    options.SetNameValue("SRC_SRS", sourceWkt.c_str());
    // A destination dataset carries its own system.
    if (destination == nullptr) options.SetNameValue("DST_SRS", destinationWkt.c_str());
    TransformerPtr transformer(GDALCreateGenImgProjTransformer2(
        GDALDataset::ToHandle(&source), destination ? GDALDataset::ToHandle(destination) : nullptr, options.List()));
    if (!transformer) throw EngineError("Project: no transformation between the input and the output system.");
    return transformer;
}

// Snaps an edge to the registration lattice through origin with the cell size.
double Snap(double edge, double origin, double cellSize, bool up) {
    // With origin 0 and cell size 10, an edge at 103 is 10.3 steps away and goes down to 100 or up
    // to 110. The 1e-9 keeps an edge that is on the lattice but for rounding where it is:
    // 10.0000000001 steps up gives 10, not 11.
    const double steps = (edge - origin) / cellSize;
    return origin + (up ? std::ceil(steps - 1e-9) : std::floor(steps + 1e-9)) * cellSize;
}

OutputGrid PlanOutput(GDALDataset& source, const std::string& sourceWkt, const std::string& outputWkt,
                      const GridRequest& request) {
    // Without a destination dataset the transformer ends in coordinates of the output system,
    // which is what the suggested extent needs.
    TransformerPtr transformer = MakeTransformer(source, sourceWkt, nullptr, outputWkt);
    double transform[6] = {};
    double extent[4] = {};
    int columns = 0, rows = 0;
    if (GDALSuggestedWarpOutput2(GDALDataset::ToHandle(&source), GDALGenImgProjTransform, transformer.get(), transform,
                                 &columns, &rows, extent, 0) != CE_None) {
        throw EngineError("Project: the input grid cannot be placed in the output system.");
    }
    // The suggested cell size is used only when the request gives none.
    const double cellSize = request.cellSize.value_or(transform[1]);
    double left = extent[0], bottom = extent[1], right = extent[2], top = extent[3];
    // registerY is read whenever registerX is set, so a request must carry both or neither. Lower
    // edges go down and upper edges up, so snapping can widen the extent but not cut data off.
    if (request.registerX) {
        left = Snap(left, *request.registerX, cellSize, false);
        right = Snap(right, *request.registerX, cellSize, true);
        bottom = Snap(bottom, *request.registerY, cellSize, false);
        top = Snap(top, *request.registerY, cellSize, true);
    }
    OutputGrid output;
    output.spec.cellSize = cellSize;
    output.spec.left = left;
    output.spec.top = top;
    // Left and top stay fixed and a partial cell is rounded up, so the grid may reach past the
    // right and bottom edges: a width of 1005 with cells of 10 gives 101 columns. The 1e-9 avoids
    // an extra column when the division lands just above a whole number, and a tiny extent still
    // gets one cell.
    output.spec.columns = std::max(1, static_cast<int>(std::ceil((right - left) / cellSize - 1e-9)));
    output.spec.rows = std::max(1, static_cast<int>(std::ceil((top - bottom) / cellSize - 1e-9)));
    output.spec.cellType = CellTypeOf(source.GetRasterBand(1)->GetRasterDataType());
    output.wkt = outputWkt;
    return output;
}

// A band of output rows as an in-memory dataset that the warper fills.
DatasetPtr MakeBand(const OutputGrid& output, int firstRow, int rowCount) {
    GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
    const GDALDataType type = output.spec.cellType == grid::CellType::Float ? GDT_Float32 : GDT_Int32;
    DatasetPtr band(memory->Create("", output.spec.columns, rowCount, 1, type, nullptr));
    // Places the band by its own top edge: with top 5000, cells of 10 and firstRow 64 it starts at
    // 4360. Bands whose origins did not follow firstRow in this way would overlap or leave gaps.
    // The row step is negative because rows run from north to south.
    double transform[6] = {output.spec.left, output.spec.cellSize, 0, output.spec.top - firstRow * output.spec.cellSize,
                           0, -output.spec.cellSize};
    band->SetGeoTransform(transform);
    band->SetProjection(output.wkt.c_str());
    const double noData = output.spec.cellType == grid::CellType::Float ? static_cast<double>(grid::kFloatNoData)
                                                                        : static_cast<double>(grid::kIntegerNoData);
    // WarpBand reads this value back as its destination no-data value, so it must be set before
    // the band is warped.
    band->GetRasterBand(1)->SetNoDataValue(noData);
    return band;
}

void WarpBand(GDALDataset& source, const std::string& sourceWkt, GDALDataset& band, Resampling resampling,
              GdalErrorCapture& errors) {
    // The band's own system and position define the target, so no text is passed for it.
    TransformerPtr transformer = MakeTransformer(source, sourceWkt, &band, "");
    GDALWarpOptions* options = GDALCreateWarpOptions();
    options->hSrcDS = GDALDataset::ToHandle(&source);
    options->hDstDS = GDALDataset::ToHandle(&band);
    options->nBandCount = 1;
    // These arrays must come from CPLMalloc, since GDALDestroyWarpOptions releases them together
    // with the options.
    options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panSrcBands[0] = 1;
    options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panDstBands[0] = 1;
    options->eResampleAlg = GdalMethod(resampling);
    options->pfnTransformer = GDALGenImgProjTransform;
    options->pTransformerArg = transformer.get();
    // Limits the warper's working memory to 64 MB; ChunkAndWarpMulti splits the band into pieces
    // that fit.
    options->dfWarpMemoryLimit = 64.0 * 1024 * 1024;
    int hasNoData = 0;
    const double sourceNoData = source.GetRasterBand(1)->GetNoDataValue(&hasNoData);
    // When the source declares no such value, every source cell counts as data.
    if (hasNoData) {
        options->padfSrcNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
        options->padfSrcNoDataReal[0] = sourceNoData;
    }
    options->padfDstNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
    options->padfDstNoDataReal[0] = band.GetRasterBand(1)->GetNoDataValue();
    // Fills the band with no-data before warping, so that cells the source does not reach come out
    // as no-data and not as the zeros of a new memory dataset.
    options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "INIT_DEST", "NO_DATA");
    options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "NUM_THREADS", "ALL_CPUS");
    // Declared after the transformer and therefore destroyed before it, as the operation keeps
    // using that pointer.
    GDALWarpOperation operation;
    const bool ok = operation.Initialize(options) == CE_None &&
                    operation.ChunkAndWarpMulti(0, 0, band.GetRasterXSize(), band.GetRasterYSize()) == CE_None;
    // The transformer belongs to the unique_ptr above, so it is detached before the options are
    // destroyed. The operation holds its own copy of the options, and freeing ours before the
    // result is tested means a failed warp does not leak them.
    options->pTransformerArg = nullptr;
    GDALDestroyWarpOptions(options);
    if (!ok) throw EngineError(WithReason("Project: warping the grid failed", errors));
}

// Cell and type must describe the same layout, float with GDT_Float32 or int32_t with GDT_Int32:
// GDAL writes through an untyped pointer, and a mismatch would not be caught by the compiler.
template <typename Cell>
void CopyBandToWriter(GDALDataset& band, GDALDataType type, grid::GridWriter& writer) {
    // Widened before the multiplication, so the cell count is not computed in int.
    std::vector<Cell> cells(static_cast<std::size_t>(band.GetRasterXSize()) * band.GetRasterYSize());
    if (band.GetRasterBand(1)->RasterIO(GF_Read, 0, 0, band.GetRasterXSize(), band.GetRasterYSize(), cells.data(),
                                        band.GetRasterXSize(), band.GetRasterYSize(), type, 0, 0) != CE_None) {
        throw EngineError("Project: reading a warped band failed.");
    }
    writer.WriteRows(band.GetRasterYSize(), cells.data());
}

// The hidden folder the output is built in; removed unless it was renamed.
class PartialFolder {
public:
    // Only forms the name and clears old leftovers. For the output /data/out and process 41 the
    // path is /data/.out.partial-41; being a sibling, it is on the same file system as a rename
    // requires, and the process number keeps simultaneous runs apart.
    explicit PartialFolder(const fs::path& output)
        : path_(output.parent_path() / ("." + output.filename().string() + ".partial-" + std::to_string(::getpid()))) {
        RemoveAbandoned(output);
    }
    ~PartialFolder() {
        // The error code form does not throw for a file system error, which matters while another
        // exception is unwinding.
        std::error_code ec;
        if (!committed_) fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    void CommitAs(const fs::path& output) {
        std::error_code ec;
        fs::rename(path_, output, ec);
        if (ec) throw EngineError("Project: the output " + output.string() + " cannot be put in place: " + ec.message());
        // Set only after the rename succeeded; if it failed, the destructor still removes the
        // folder.
        committed_ = true;
    }

private:
    // Folders of runs that were killed: their process is gone.
    static void RemoveAbandoned(const fs::path& output) {
        const std::string prefix = "." + output.filename().string() + ".partial-";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(output.parent_path(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves
            // it gone; a process of another user answers EPERM and its folder is kept. The test
            // for a positive number drops names without digits, which parse as 0, and keeps kill
            // from addressing a process group.
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
        }
    }

    fs::path path_;
    bool committed_ = false;
};

void CheckOutputIsNew(const fs::path& output) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is missing also counts as an
    // existing output.
    if (fs::exists(fs::symlink_status(output, ec))) {
        throw EngineError("Project: the output " + output.string() + " already exists; it was left unchanged.");
    }
    if (!fs::is_directory(output.parent_path(), ec)) {
        throw EngineError("Project: the folder of the output " + output.string() + " does not exist.");
    }
}

prj::ProjectionFile ReadSections(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw EngineError("Project: the projection file " + path + " does not exist.");
    return prj::ReadProjectionFile(path);
}

std::string TranslateOrExplain(const prj::ProjectionSection& section, const std::string& file, const char* which) {
    try {
        return ToWkt(*prj::TranslateSection(section));
    } catch (const EngineError& e) {
        // Translation errors know only the keyword at fault, so the file and the section are added
        // here.
        throw EngineError("Project: projection file " + file + ", " + which + " section: " + e.what());
    }
}

}  // namespace

void GridProjector::Project(const GridRequest& request, MessageList& out) {
    RegisterDrivers();
    // Declared before the source dataset, so the handler is still in place when the source is
    // closed.
    GdalErrorCapture errors;
    // A bare name such as out has an empty parent path; made absolute from /data it becomes
    // /data/out, and the checks and the hidden folder can rely on its parent.
    const fs::path output = fs::absolute(request.output).lexically_normal();
    CheckOutputIsNew(output);
    const prj::ProjectionFile sections = ReadSections(request.projectionFile);
    const std::string sourceWkt = TranslateOrExplain(sections.input, request.projectionFile, "INPUT");
    const std::string outputWkt = TranslateOrExplain(sections.output, request.projectionFile, "OUTPUT");
    DatasetPtr source = OpenInput(request.input, errors);
    const OutputGrid plan = PlanOutput(*source, sourceWkt, outputWkt, request);

    // Comes after all checks and the planning, so a request refused there does not touch the
    // output's folder.
    PartialFolder partial(output);
    {
        // The inner block ends the writer's life before the folder is renamed.
        grid::GridWriter writer(partial.Path(), plan.spec);
        writer.SetProjectionText(prj::PrjAdfText(sections.output));
        for (int firstRow = 0; firstRow < plan.spec.rows; firstRow += kBandRows) {
            // The last band takes what is left: with 250 rows and bands of 100, the bands start at
            // 0, 100 and 200 and the last has 50 rows.
            const int rowCount = std::min(kBandRows, plan.spec.rows - firstRow);
            DatasetPtr band = MakeBand(plan, firstRow, rowCount);
            WarpBand(*source, sourceWkt, *band, request.resampling, errors);
            // Must choose by the same cell type as MakeBand, so that the buffer matches both the
            // band and the writer's grid.
            if (plan.spec.cellType == grid::CellType::Float) {
                CopyBandToWriter<float>(*band, GDT_Float32, writer);
            } else {
                CopyBandToWriter<std::int32_t>(*band, GDT_Int32, writer);
            }
        }
        writer.Finish();
    }
    partial.CommitAs(output);
    // Reported only once the output is in place; a run that fails earlier throws and adds none of
    // them.
    for (const auto& warning : errors.Warnings()) out.Add(std::string(kWarningPrefix) + warning);
    out.Add("Project: " + request.input + " projected to " + output.string() + ", " + std::to_string(plan.spec.columns) +
            " x " + std::to_string(plan.spec.rows) + " cells of " + CPLSPrintf("%.10g", plan.spec.cellSize) + ", " +
            GridRequest::MethodName(request.resampling) + " resampling.");
}

}  // namespace vel
