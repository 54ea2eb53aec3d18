/*
 * Runs a grid projection from the request to the finished folder. The names, the projection file,
 * the input and the free space are checked first, so a request refused there never starts a
 * partial folder. PlanOutput settles the output's origin, size and cell type, and WarpIntoWriter
 * then fills a GridWriter working inside the partial folder, which gets its final name only after
 * the writer has finished. One GdalErrorCapture spans the run: its failures explain an input that
 * cannot be opened, its warnings join the messages at the end.
 */
#include "platform/engine/gridwarp/GridProjector.h"

#include <cpl_string.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gdalwarper.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/WarningPrefix.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/base/GdalErrorCapture.h"
#include "platform/engine/base/GdalHandles.h"
#include "platform/engine/grid/GridWriter.h"
#include "platform/engine/gridwarp/BandCellType.h"
#include "platform/engine/gridwarp/GridCompanions.h"
#include "platform/engine/gridwarp/InputBlocks.h"
#include "platform/engine/gridwarp/InputGridHeader.h"
#include "platform/engine/gridwarp/OutputGrid.h"
#include "platform/engine/gridwarp/OutputShape.h"
#include "platform/engine/gridwarp/WarpIntoWriter.h"
#include "platform/engine/gridwarp/WarpResources.h"
#include "platform/engine/prj/InputDescriptionCheck.h"
#include "platform/engine/prj/ProjBridge.h"
#include "platform/engine/prj/RequestSections.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "platform/engine/prj/TransformationReport.h"
#include "platform/engine/process/FileSystemFreeSpace.h"
#include "platform/engine/process/OutputName.h"
#include "platform/engine/process/OutputPath.h"
#include "platform/engine/process/OutputRoom.h"
#include "platform/engine/process/PartialFolder.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

// GDAL may have given no reason, and the message then ends without a colon.
std::string WithReason(const std::string& what, const GdalErrorCapture& errors) {
    const std::string reason = errors.Failures();
    return reason.empty() ? what : what + ": " + reason;
}

void PrepareGdal() {
    // A local static is initialised once even when several threads arrive together, so the drivers
    // are registered a single time.
    static const bool prepared = [] {
        GDALAllRegister();
        return true;
    }();
    (void)prepared;
}

DatasetPtr OpenInput(const std::string& path, GdalErrorCapture& errors) {
    std::error_code ec;
    // With an error code is_directory returns false instead of throwing, so a path that cannot be
    // examined is reported as not existing too.
    if (!fs::is_directory(path, ec)) throw EngineError("Project: the input grid " + path + " does not exist.");
    // The grid's files are checked before GDAL opens them; the check of the blocks further down
    // needs the open dataset.
    CheckInputGridFiles(path);
    DatasetPtr dataset(GDALDataset::FromHandle(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr,
                                                          nullptr, nullptr)));
    if (!dataset || dataset->GetRasterCount() < 1) {
        throw EngineError(WithReason("Project: the input grid " + path + " cannot be read", errors));
    }
    CheckInputGridHeader(path);
    CheckInputBlocks(*dataset, path);
    return dataset;
}

grid::CellType CellTypeOf(GDALDataType type) {
    return GDALDataTypeIsFloating(type) ? grid::CellType::Float : grid::CellType::Integer;
}

// SRC_SRS overrides the system the dataset itself carries, so the system passed in decides.
// Without a destination dataset the transformer leads from input cells to coordinates in the
// output system, which is what planning the extent needs.
TransformerPtr MakeTransformer(GDALDataset& source, const std::string& sourceWkt, GDALDataset* destination,
                               const std::string& destinationWkt) {
    CPLStringList options;
    options.SetNameValue("SRC_SRS", sourceWkt.c_str());
    // A destination dataset carries its own system.
    if (destination == nullptr) options.SetNameValue("DST_SRS", destinationWkt.c_str());
    TransformerPtr transformer(GDALCreateGenImgProjTransformer2(
        GDALDataset::ToHandle(&source), destination ? GDALDataset::ToHandle(destination) : nullptr, options.List()));
    if (!transformer) throw EngineError("Project: no transformation between the input and the output system.");
    return transformer;
}

OutputGrid PlanOutput(GDALDataset& source, const std::string& sourceWkt, const std::string& outputWkt,
                      const GridRequest& request, const fs::path& outputPath) {
    TransformerPtr transformer = MakeTransformer(source, sourceWkt, nullptr, outputWkt);
    double transform[6] = {};
    double extent[4] = {};
    int columns = 0, rows = 0;
    // Of GDAL's suggestion only the extent and the cell width are used; its columns and rows are
    // dropped, since ShapeOutput works the shape out from the extent, the cell size and the
    // registration point.
    if (GDALSuggestedWarpOutput2(GDALDataset::ToHandle(&source), GDALGenImgProjTransform, transformer.get(), transform,
                                 &columns, &rows, extent, 0) != CE_None) {
        throw EngineError("Project: the input grid cannot be placed in the output system.");
    }
    // transform[1] is the cell width GDAL suggests, taken when the request names no cell size.
    const double cellSize = request.cellSize.value_or(transform[1]);
    std::optional<RegisterPoint> registerPoint;
    // Testing X alone is enough because GridRequest::FromWords accepts both coordinates or
    // neither; a request built otherwise must keep to that.
    if (request.registerX) registerPoint = RegisterPoint{*request.registerX, *request.registerY};
    const OutputShape shape =
        ShapeOutput(outputPath.string(), {extent[0], extent[1], extent[2], extent[3]}, cellSize, registerPoint);
    OutputGrid output;
    output.spec.cellSize = cellSize;
    output.spec.left = shape.left;
    output.spec.top = shape.top;
    output.spec.columns = shape.columns;
    output.spec.rows = shape.rows;
    output.spec.cellType = CellTypeOf(source.GetRasterBand(1)->GetRasterDataType());
    output.band = BandCellTypeOf(source.GetRasterBand(1)->GetRasterDataType());
    output.wkt = outputWkt;
    return output;
}

}  // namespace

void GridProjector::Project(const GridRequest& request, MessageList& out) {
    Project(request, out, FileSystemFreeSpace());
}

void GridProjector::Project(const GridRequest& request, MessageList& out, const FreeSpace& freeSpace) {
    // The empty sink stands for no progress reports, which is why the full run tests it before
    // calling it.
    Project(request, out, freeSpace, {});
}

void GridProjector::Project(const GridRequest& request, MessageList& out, const FreeSpace& freeSpace,
                            const ProgressSink& progress) {
    PrepareGdal();
    // Must outlive the warp as well as the opening, since its warnings are read only after the
    // grid is in place.
    GdalErrorCapture errors;
    const fs::path output = ResolveNewOutput(request.output);
    CheckOutputName(output, "grid");
    const prj::ProjectionFile sections = prj::ReadRequestSections(request.projectionFile);
    const std::string sourceWkt = prj::SectionWkt(sections.input, request.projectionFile, "INPUT");
    const std::string outputWkt = prj::SectionWkt(sections.output, request.projectionFile, "OUTPUT");
    DatasetPtr source = OpenInput(request.input, errors);
    prj::CheckInputDescription(request.input, prj::InputKind::Grid, sections.input, out);
    prj::TransformationReport::Kept(sourceWkt, outputWkt, prj::TransformationReport::AreaOf(*source, sourceWkt)).AddTo(out);
    const OutputGrid plan = PlanOutput(*source, sourceWkt, outputWkt, request, output);
    // Made this early because the check of the free space counts its length. It is moved into the
    // writer below and must not be used after that.
    std::string prjAdf = prj::PrjAdfText(sections.output);
    CheckRoomForOutput(output, plan.spec, prjAdf.size(), freeSpace);
    // Built while the source is open, and needed twice: before the warp for the writer, after the
    // rename for the messages.
    const GridCompanions companions(*source->GetRasterBand(1), plan.spec.cellType, request.resampling);

    PartialFolder partial(output);
    std::optional<std::size_t> valueTableRows;
    {
        // This inner block destroys the writer and the resources before the folder is renamed. The
        // row count is declared outside it because Complete needs it afterwards.
        const WarpResources resources = PrepareWarpResources(plan.spec);
        grid::GridWriter writer(partial.Folder(), plan.spec);
        // The writer keeps to the warp's threads, so a run limited to a node's
        // CPUs does not start an encoder for every CPU of the machine.
        writer.SetEncodingThreads(ThreadsOfRun(resources.threads));
        writer.SetProjectionText(std::move(prjAdf));
        companions.Prepare(writer, output.filename().string());
        WarpIntoWriter({*source, sourceWkt, plan, request.resampling, resources}, writer, errors, progress);
        writer.Finish();
        // Read after Finish, once the writer has received all the cells the table is counted from.
        valueTableRows = writer.ValueTableRows();
    }
    partial.CommitAs(output);
    // Reached only when the output has its final name; a run that throws earlier adds none of
    // GDAL's warnings.
    for (const auto& warning : errors.Warnings()) out.Add(std::string(kWarningPrefix) + warning);
    // CPLSPrintf writes a decimal point whatever the locale, and %.10g drops trailing zeros: a
    // cell size of 30.0 reads 30.
    out.Add("Project: " + request.input + " projected to " + output.string() + ", " + std::to_string(plan.spec.columns) +
            " x " + std::to_string(plan.spec.rows) + " cells of " + CPLSPrintf("%.10g", plan.spec.cellSize) + ", " +
            GridRequest::MethodName(request.resampling) + " resampling.");
    companions.Complete(output, valueTableRows, out);
    // Told last, after the tables are dealt with, so 1.0 here means that no work remains.
    if (progress) progress(1.0);
}

}  // namespace vel
