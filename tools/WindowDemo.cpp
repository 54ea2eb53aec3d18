// quarnet-window-demo: shows one of the tool's windows with sample content,
// so that it can be looked at and screenshots taken (scripts/screenshot).
//   quarnet-window-demo outinfo | processing | quarnet | quarnet-grid
// quarnet shows the main dialog as it loads; quarnet-grid as after choosing
// a grid, with its path, its units and every field enabled.

#include <QApplication>
#include <QTimer>
#include <iostream>
#include <string>

#include "common/NumberService.h"
#include "common/ResourceLibrary.h"
#include "datasets/RegistryAccess.h"
#include "datasets/ToolSettings.h"
#include "dialog/DialogLayout.h"
#include "dialog/qt/FrmQuarnet.h"
#include "execution/ProgressWindow.h"
#include "execution/RunResultReporter.h"
#include "execution/qt/FrmOutInfo.h"
#include "execution/qt/FrmProcessing.h"
#include "platform/registry/SqliteRegistryStore.h"

namespace {

using quarnet::ControlId;

// The main dialog as its load lays it out: layout numbers, fonts, margins, captions.
void ShowMainDialog(quarnet::FrmQuarnet& window, const quarnet::NumberService& numbers, bool gridChosen) {
    quarnet::DialogLayout layout;
    layout.Load(quarnet::ResText, numbers);
    window.ApplyLayout(layout);
    window.ApplyLocaleFont();
    layout.MeasureMargins();
    window.Localize();
    // The grid options stay disabled until the input is known to be a grid.
    for (ControlId id : {ControlId::fraGridOptions, ControlId::fraResampling, ControlId::lblResampling,
                         ControlId::lblCellsize, ControlId::txtCellSize, ControlId::lblXReg, ControlId::txtXReg,
                         ControlId::lblYReg, ControlId::txtYReg, ControlId::lblUnits0, ControlId::lblUnits1,
                         ControlId::lblUnits2}) {
        window.SetEnabled(id, gridChosen);
    }
    if (gridChosen) {
        window.SetText(ControlId::txtInDataset, "/data/grids/elev_cm_clip2");
        for (ControlId id : {ControlId::lblUnits0, ControlId::lblUnits1, ControlId::lblUnits2}) window.SetText(id, "m");
    }
    window.Placement().Move(1200, 1200);
    window.ShowWindow(0);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const std::string mode = argc == 2 ? argv[1] : "";
    if (mode != "outinfo" && mode != "processing" && mode != "quarnet" && mode != "quarnet-grid") {
        std::cerr << "usage: quarnet-window-demo outinfo | processing | quarnet | quarnet-grid\n";
        return 2;
    }
    zandrel::registry::SqliteRegistryStore store;
    const quarnet::RegistryAccess registry(store);
    const quarnet::NumberService numbers;
    const quarnet::ToolSettings settings(registry, numbers);
    if (mode == "quarnet" || mode == "quarnet-grid") {
        quarnet::FrmQuarnet window(registry);
        ShowMainDialog(window, numbers, mode == "quarnet-grid");
        return application.exec();
    }
    if (mode == "outinfo") {
        quarnet::FrmOutInfo window(settings, registry);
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
    quarnet::FrmProcessing view(registry);
    quarnet::ProgressWindow progress(view, settings);
    progress.SetMessage("Processing request... 67%");
    progress.SetShowProgressBar(true);
    progress.SetPercentComplete(67);
    progress.Show();
    view.move(80, 80);
    view.activateWindow();
    return application.exec();
}
