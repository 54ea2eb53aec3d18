#include "projection/builder/qt/ProjectionFileBuilderWindow.h"

#include "projection/builder/PrjBuilder.h"
#include "projection/builder/qt/FrmPrjBuilder.h"
#include "ui/qt/QtFileDialogs.h"

namespace quarnet {

ProjectionFileBuilderWindow::ProjectionFileBuilderWindow(ProjectionFileBuilderServices services, QWidget* parent)
    : services_(std::move(services)), parent_(parent) {}

std::string ProjectionFileBuilderWindow::Build(const std::string& dataset, const KeywordTables& keywords) {
    FrmPrjBuilder window(services_.registry, parent_);
    QtFileDialogs saveDialog(&window);
    PrjBuilder builder(window,
                       PrjBuilderServices{services_.boxes, services_.pointer, services_.settings, services_.numbers,
                                          services_.reporter, saveDialog, services_.showHelp, {}},
                       keywords);
    window.SetEvents(&builder);
    builder.SetDataset(dataset);
    builder.Load();
    if (builder.IsLoaded()) builder.Show(1);
    window.SetEvents(nullptr);
    return builder.FileName();
}

}  // namespace quarnet
