// Fuzzes the engine's own reading of projection text, each input taken both
// ways the engine meets such text: as the projection file of a PROJECT run
// (read, and each section made a spatial reference and written back as
// prj.adf text) and as the prj.adf of an input grid (described by
// &describe and compared with the run's INPUT section). Refusals are
// vel::EngineError; any other exception escapes and is a finding.

#include <cpl_error.h>
#include <ogr_spatialref.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/engine/api/MessageList.h"
#include "platform/engine/base/EngineError.h"
#include "platform/engine/prj/InputDescriptionCheck.h"
#include "platform/engine/prj/PrjAdfReader.h"
#include "platform/engine/prj/ProjBridge.h"
#include "platform/engine/prj/ProjectionSections.h"
#include "platform/engine/prj/SectionTranslator.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

namespace fs = std::filesystem;
using quarnet::fuzz::FuzzScratch;

// The INPUT section the grid's prj.adf is compared with, as a run states it.
const vel::prj::ProjectionSection& StatedInput() {
    static const vel::prj::ProjectionSection input = vel::prj::PrjAdfSection(
        "PROJECTION UTM\nZONE 55\nDATUM GDA94\nSPHEROID GRS80\nUNITS METERS\nYSHIFT 10000000\nPARAMETERS\n");
    return input;
}

void ReadAsProjectionFile(const fs::path& path) {
    try {
        const vel::prj::ProjectionFile file = vel::prj::ReadProjectionFile(path);
        for (const vel::prj::ProjectionSection* section : {&file.input, &file.output}) {
            try {
                vel::prj::Wkt2(*vel::prj::TranslateSection(*section));
                vel::prj::PrjAdfText(*section);
            } catch (const vel::EngineError&) {
            }
        }
    } catch (const vel::EngineError&) {
    }
}

void ReadAsPrjAdf(const fs::path& grid) {
    try {
        vel::prj::DescribeDataset(grid.string());
    } catch (const vel::EngineError&) {
    }
    vel::MessageList out;
    vel::prj::CheckInputDescription(grid.string(), vel::prj::InputKind::Grid, StatedInput(), out);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // GDAL's and PROJ's complaints about the text are expected by the thousand.
    CPLSetErrorHandler(CPLQuietErrorHandler);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The projection file of the run beside a grid folder that holds nothing but its prj.adf.
    static const FuzzScratch scratch("engine-prj");
    static const fs::path projectionFile = scratch.Root() / "run.prj";
    static const fs::path grid = [] {
        fs::create_directory(scratch.Root() / "grid");
        return scratch.Root() / "grid";
    }();
    FuzzScratch::Write(projectionFile, data, size);
    ReadAsProjectionFile(projectionFile);
    FuzzScratch::Write(grid / "prj.adf", data, size);
    ReadAsPrjAdf(grid);
    return 0;
}
