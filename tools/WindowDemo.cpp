// quarnet-window-demo: shows one of the tool's windows with sample content,
// so that it can be looked at and screenshots taken (scripts/screenshot).
//   quarnet-window-demo outinfo | processing | fileexists | batchgrid | builder | builder-seeded DATASET
// builder-seeded opens the projection file builder on a dataset, whose own
// projection seeds the content. The main dialog is looked at in the host:
// zandrel --run (scripts/screenshot quarnet).

#include <QApplication>
#include <QTimer>
#include <iostream>
#include <string>

#include "batch/BatchGridModel.h"
#include "batch/qt/FrmFileExists.h"
#include "common/NumberService.h"
#include "datasets/ToolSettings.h"
#include "execution/ProgressWindow.h"
#include "execution/RunResultReporter.h"
#include "execution/ToolErrorReporter.h"
#include "execution/qt/FrmOutInfo.h"
#include "execution/qt/FrmProcessing.h"
#include "platform/grid/qt/CtlBatch.h"
#include "platform/registry/RegistryAccess.h"
#include "platform/registry/SqliteRegistryStore.h"
#include "projection/KeywordTables.h"
#include "projection/builder/qt/ProjectionFileBuilderWindow.h"
#include "ui/qt/QtMessageBoxService.h"
#include "ui/qt/QtMousePointer.h"

namespace {

// The builder as the main dialog opens it, modal, on its own.
int ShowBuilder(const quarnet::ToolSettings& settings, const quarnet::RegistryAccess& registry,
                const quarnet::NumberService& numbers, const std::string& dataset) {
    // Each of these is built from the ones before it, and the builder comes last, so it is
    // destroyed before the services it was given.
    quarnet::QtMessageBoxService boxes;
    quarnet::QtMousePointer pointer;
    quarnet::FrmProcessing processingView(registry);
    quarnet::ProgressWindow progress(processingView, settings);
    quarnet::ToolErrorReporter reporter(boxes, pointer, progress, settings);
    quarnet::ProjectionFileBuilderWindow builder(
        quarnet::ProjectionFileBuilderServices{boxes, pointer, settings, registry, numbers, reporter,
                                               [](const std::string&, std::int32_t) { return false; }},
        nullptr);
    const quarnet::KeywordTables keywords = quarnet::KeywordTables::LoadFromResources();
    // Build returns a text that is empty when there is nothing to report. Only a text that is not
    // empty goes to standard output, and the exit status is 0 either way.
    const std::string saved = builder.Build(dataset, keywords);
    if (!saved.empty()) std::cout << saved << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before any window is made. It also removes the options Qt itself understands, such as
    // -platform, from argc and argv, so the counts below see only the demo's own words.
    QApplication application(argc, argv);
    const std::string mode = argc >= 2 ? argv[1] : "";
    // Only this mode takes a second word. "builder-seeded" without a dataset is not in the list
    // below and gets the usage text, as does "builder" with an extra word.
    const bool seeded = mode == "builder-seeded" && argc == 3;
    if (!seeded && !(argc == 2 && (mode == "outinfo" || mode == "processing" || mode == "builder" ||
                                   mode == "fileexists" || mode == "batchgrid"))) {
        std::cerr << "usage: quarnet-window-demo outinfo | processing | fileexists | batchgrid | builder | builder-seeded "
                     "DATASET\n";
        return 2;
    }
    // The settings are read through the registry access, which reads from the store. All of them
    // live until main returns, and so outlast the windows, which are local to their branches.
    zandrel::registry::SqliteRegistryStore store;
    const quarnet::RegistryAccess registry(store);
    const quarnet::NumberService numbers;
    const quarnet::ToolSettings settings(registry, numbers);
    // An empty dataset name opens the builder without one to seed it.
    if (mode == "builder" || seeded) return ShowBuilder(settings, registry, numbers, seeded ? argv[2] : "");
    if (mode == "fileexists") {
        quarnet::FrmFileExists window(registry, settings);
        window.SetOptionCaptions("Append to file: /data/batches/dem.teq", "Overwrite file: /data/batches/dem.teq");
        // A fixed place on the screen, the same in every mode that shows its window from main,
        // keeps screenshots alike.
        window.move(80, 80);
        window.show();
        window.activateWindow();
        // The event loop runs until the last window is closed, and its result is the exit status.
        // The window is a local, so it has to stay in scope until then.
        return application.exec();
    }
    if (mode == "batchgrid") {
        // A batch after a run whose second row failed, a cell of the third
        // refused by its check, the current cell in the fourth.
        quarnet::BatchGridModel grid;
        // Tabs separate the cells. The first three rows have eight, one of them empty in the third
        // row, and the last row has only four, so the window is also seen with a short row.
        grid.AddRowText("Grid\t/data/elev\t/data/elevgeo\t/data/togeo.prj\tBilinear\t30\t<optional>\t<optional>");
        grid.AddRowText("Grid\t/data/dem\t/data/dem\t/data/togeo.prj\tNearest\t<optional>\t<optional>\t<optional>");
        grid.AddRowText("Grid\t/data/slope\t/data/slopegeo\t/data/togeo.prj\tCubic\t\t100\t<optional>");
        grid.AddRowText("Cover\t/data/roads\t/data/roadsgeo\t/data/togeo.prj");
        // Rows count from 1, and where a cell is named its column comes first: 8, 3 is in the
        // third row, and 3, 4 below is in the fourth.
        grid.HighLightRow(2);
        grid.HighLightCells(8, 3, 8, 3);
        grid.SetCurrentCell(3, 4);
        quarnet::CtlBatch window;
        // The grid is filled and marked before it is handed over, and being declared before the
        // window it outlives it.
        window.SetGrid(grid);
        window.resize(900, 200);
        window.move(80, 80);
        window.show();
        window.activateWindow();
        return application.exec();
    }
    if (mode == "outinfo") {
        quarnet::FrmOutInfo window(settings, registry);
        // Each row's block is a heading, the request and its messages. The empty string that ends
        // a block leaves a blank line before the next.
        window.SetOutputText(quarnet::OutputText({
            "Row: 1 succeeded:", "Project Grid /data/elev /data/elevgeo /data/togeo.prj Bilinear # # #",
            "Precision: new coverages SINGLE, derived coverages HIGHEST.",
            "Project: /data/elev projected to /data/elevgeo, 86 x 63 cells of 0.0003, BILINEAR resampling.", "",
            "Row: 2 failed:", "Project Grid /data/dem /data/dem /data/togeo.prj # # # #",
            "Project: the output /data/dem already exists; it was left unchanged.", ""}));
        window.move(80, 80);
        window.show();
        window.activateWindow();
        return application.exec();
    }
    // Reached by "processing" alone, as the check at the top refuses unknown modes and the others
    // have returned. A mode added to that check without a branch of its own would open this
    // window.
    quarnet::FrmProcessing view(registry);
    quarnet::ProgressWindow progress(view, settings);
    // The label and the bar are set separately, so the 67 in the text and the 67 below have to be
    // changed together. No run stands behind the window, so both stay where they are put.
    progress.SetMessage("Processing request... 67%");
    progress.SetShowProgressBar(true);
    progress.SetPercentComplete(67);
    progress.Show();
    view.move(80, 80);
    view.activateWindow();
    return application.exec();
}
