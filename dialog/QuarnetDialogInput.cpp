// Input selection: the browse buttons of the three path fields, the
// projection file builder, datasets and files dropped on the input field,
// and leaving that field.

#include "common/AsciiText.h"
#include "datasets/CatalogNames.h"
#include "datasets/DatasetFiles.h"
#include "datasets/DatasetValidator.h"
#include "datasets/DropData.h"
#include "datasets/PathHelpers.h"
#include "datasets/ToolSettings.h"
#include "datasets/UriList.h"
#include "dialog/ProjectionFileBuilder.h"
#include "dialog/QuarnetDialog.h"
#include "dialog/QuarnetDialogView.h"
#include "dialog/ViewTextField.h"
#include "platform/objects/NameFactory.h"
#include "projection/ProjectionFileValidator.h"
#include "resources/ResourceLibrary.h"
#include "ui/FileDialogService.h"
#include "ui/MessageBoxService.h"
#include "ui/MousePointerService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

constexpr std::int32_t kInputBrowseTitleId = 20009;    // "Choose an input coverage or grid..."
constexpr std::int32_t kCoverageOutputTitleId = 20010;  // "Specify an output coverage..."
constexpr std::int32_t kGridOutputTitleId = 20011;      // "Specify an output grid..."
constexpr std::int32_t kNewProjectionFileId = 20005;   // "Would you like to create a new projection file?"
constexpr std::int32_t kProjectionFilterId = 20006;    // "Projection Files (*.prj)|*.prj|All files (*.*)|*.*"
constexpr std::int32_t kNotCoverageOrGridId = 20012;   // "Input is invalid. Must be a coverage or a grid."
constexpr int kReadAccess = 1;

// A coverage request holds none of the grid options: method, cell size, X and Y register.
constexpr RequestColumn kGridOptionColumns[] = {RequestColumn::Method, RequestColumn::CellSize, RequestColumn::XRegister,
                                                RequestColumn::YRegister};

}  // namespace

// Made on the first browse and kept until the dialog unloads, so that it
// remembers where the user last browsed.
DatasetBrowser* QuarnetDialog::Browser() {
    if (!browser_ && services_.createBrowser) browser_ = services_.createBrowser();
    return browser_.get();
}

void QuarnetDialog::BrowseForInput() {
    services_.pointer.SetHourglass();
    try {
        ostrel::NameList names;
        if (DatasetBrowser* browser = Browser()) {
            names = browser->BrowseToOpen(
                {ResText(kInputBrowseTitleId), kCoverageOrGrid, true, services_.settings.GetInputPath()});
        }
        if (!names.empty()) {
            SetInputDatasets(names);
        } else {
            // Cancelled: the focus goes back to the input field all the same.
            if (view_.IsVisible(ControlId::txtInDataset)) view_.SetFocus(ControlId::txtInDataset);
            marks_.input = false;
        }
        services_.pointer.SetArrow();
    } catch (const std::exception& e) {
        services_.reporter.ReportError(*this, ErrorReporter::kReportOnly, ErrorReporter::kBrowsing, &e);
    }
}

// Grids or coverages, as the Type cell of the request row says (a row
// without an input yet reads as its default, Cover); the chosen path is
// checked at once as a typed one is.
void QuarnetDialog::BrowseForOutput() {
    services_.pointer.SetHourglass();
    try {
        const bool grid = CurrentType() == kGridType;
        std::string path;
        if (DatasetBrowser* browser = Browser()) {
            path = browser->BrowseToSave({ResText(grid ? kGridOutputTitleId : kCoverageOutputTitleId),
                                          grid ? kGridCode : kCoverageCode, false, services_.settings.GetOutputPath()});
        }
        if (!TrimBlanks(path).empty()) {
            view_.SetText(ControlId::txtOutDataset, path);
            std::string folder = GetParentFolder(path);
            services_.settings.SaveOutputPath(folder);
            ShowOutputPathTip();
            marks_.output = true;
            ValidatePendingChanges();
        }
        services_.pointer.SetArrow();
    } catch (const std::exception& e) {
        services_.reporter.ReportError(*this, ErrorReporter::kReportOnly, ErrorReporter::kBrowsing, &e);
    }
}

// A new file from the builder, or an existing one from the file-open dialog.
// A typed path still waiting for its check comes first: the button then does
// nothing.
void QuarnetDialog::ChooseProjectionFile() {
    if (marks_.prjFile) return;
    try {
        services_.pointer.SetHourglass();
        view_.SetEnabled(ControlId::cmdGetPrjFile, false);
        MessageBox question;
        question.title = view_.Caption();
        question.text = ResText(kNewProjectionFileId);
        question.icon = MessageIcon::None;
        question.buttons = MessageButtons::YesNo;
        if (services_.boxes.Show(question) == MessageAnswer::Yes) {
            const std::string file =
                services_.builder ? services_.builder->Build(view_.Text(ControlId::txtInDataset), *keywords_) : "";
            if (!file.empty()) {
                // The builder checked what it saved.
                view_.SetText(ControlId::txtPrjFile, file);
                std::string folder = GetParentFolder(view_.Text(ControlId::txtPrjFile));
                services_.settings.SaveInputPath(folder);
                ShowInputPathTips();
            }
        } else {
            TakeProjectionFileFromDisk();
        }
        if (!loaded_) return;
        view_.SetEnabled(ControlId::cmdGetPrjFile, true);
        services_.pointer.SetArrow();
    } catch (const std::exception& e) {
        ReportFault(&e);
    } catch (...) {
        ReportFault(nullptr);
    }
}

void QuarnetDialog::TakeProjectionFileFromDisk() {
    if (services_.files == nullptr) return;
    FileDialogRequest request;
    request.filter = ResText(kProjectionFilterId);
    request.startFolder = services_.settings.GetInputPath();
    request.mustExist = true;
    const std::string path = services_.files->ChooseFileToOpen(request);
    if (path.empty()) return;
    view_.SetText(ControlId::txtPrjFile, path);
    ViewTextField field(view_, ControlId::txtPrjFile);
    DatasetValidator validator(services_.boxes, services_.settings);
    if (!validator.ValidateInputFile(field, "", kReadAccess)) return;
    ProjectionFileValidator check(*keywords_, projectionState_, services_.boxes, services_.numbers, services_.reporter,
                                  *this);
    if (!check.ValidateProjectionFile(path)) {
        if (!loaded_) return;
        view_.SetText(ControlId::txtPrjFile, "");
        view_.SetFocus(ControlId::txtPrjFile);
        return;
    }
    view_.SetText(ControlId::txtPrjFile, path);
    grid_.SetActiveRowValue(view_.Text(ControlId::txtPrjFile), RequestColumn::PrjFile);
    std::string folder = GetParentFolder(view_.Text(ControlId::txtPrjFile));
    services_.settings.SaveInputPath(folder);
    ShowInputPathTips();
}

// The catalog's dataset names, and file lists from a file manager.
bool QuarnetDialog::OnDragOver(ControlId control, const DropData& data) {
    if (control != ControlId::txtInDataset) return false;
    return data.HasFormat(ostrel::NameFactory::kMimeType) || data.HasFormat(kUriListMimeType);
}

void QuarnetDialog::OnDrop(ControlId control, const DropData& data) {
    if (control != ControlId::txtInDataset) return;
    services_.pointer.SetHourglass();
    try {
        // While a row is copied into the fields, a drop must not change them.
        if (mirroring_) {
            if (data.HasFormat(ostrel::NameFactory::kMimeType)) {
                const auto dropped = GetDroppedNames(data, ostrel::NameFactory::kMimeType);
                ostrel::NameList names;
                if (services_.nameFilter != nullptr) names = services_.nameFilter->KeepTypes(*dropped, kCoverageOrGrid);
                if (!names.empty()) SetInputDatasets(names);
            } else if (data.HasFormat(kUriListMimeType)) {
                TakeDroppedFiles(LocalPathsOfUriList(data.Data(kUriListMimeType)));
            }
        }
        marks_.input = false;
        services_.pointer.SetArrow();
        view_.SetFocus(ControlId::frmQuarnet);
    } catch (const std::exception& e) {
        services_.reporter.ReportError(*this, ErrorReporter::kReportOnly, ErrorReporter::kDragDrop, &e);
    }
}

// The first file goes into the fields, every further coverage or grid into a
// row of its own; anything else is named once and left out.
void QuarnetDialog::TakeDroppedFiles(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    TakeFirstDroppedFile(paths.front());
    for (std::size_t i = 1; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        if (IsCoverage(path)) {
            grid_.AddRowValues(NewRowValues(path, false));
        } else if (IsGrid(path)) {
            grid_.AddRowValues(NewRowValues(path, true));
        } else {
            ShowWarning(services_.boxes, ResText(kNotCoverageOrGridId), kValidationWarningTitleId);
        }
    }
    if (grid_.GetLastRow() < 2) return;  // no row holds a dataset
    const int lastFilled = grid_.GetLastRow() - 1;
    grid_.SelectRow(lastFilled);
    EnableAllFields(true);
    LoadRowIntoFields(grid_.GetSelectedRowText(lastFilled));
    if (grid_.GetLastRow() > 2 && !batchMode_) SwitchToBatchMode();
}

void QuarnetDialog::TakeFirstDroppedFile(const std::string& path) {
    if (IsCoverage(path)) {
        view_.SetText(ControlId::txtInDataset, path);
        grid_.SetActiveRowValue(kCoverType, RequestColumn::Type);
        EnableGridOptions(false);
        std::string folder = GetParentFolder(path);
        services_.settings.SaveInputPath(folder);
        ShowInputPathTips();
    } else if (IsGrid(path)) {
        view_.SetText(ControlId::txtInDataset, path);
        grid_.SetActiveRowValue(kGridType, RequestColumn::Type);
        EnableGridOptions(true);
    } else {
        ShowWarning(services_.boxes, ResText(kNotCoverageOrGridId), kValidationWarningTitleId);
    }
}

void QuarnetDialog::OnLeave(ControlId control) {
    if (control != ControlId::txtInDataset || !loaded_) return;
    try {
        ClearGridOptionsOfCoverRows();
    } catch (const std::exception& e) {
        ReportFault(&e);
    }
}

// A coverage request never keeps grid option values.
void QuarnetDialog::ClearGridOptionsOfCoverRows() {
    for (int row = grid_.SelStartRow(); row <= grid_.SelEndRow() && row < grid_.GetLastRow(); ++row) {
        if (grid_.GetCellValue(RequestColumn::Type, row) != kCoverType) continue;
        for (RequestColumn column : kGridOptionColumns) grid_.SetCellValue("", column, row);
    }
}

}  // namespace quarnet
