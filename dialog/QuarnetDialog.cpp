#include "dialog/QuarnetDialog.h"

#include <array>

#include "common/AsciiText.h"
#include "datasets/CatalogNames.h"
#include "datasets/DatasetFiles.h"
#include "datasets/PathHelpers.h"
#include "datasets/ToolSettings.h"
#include "dialog/QuarnetDialogView.h"
#include "dialog/RequestFieldControls.h"
#include "dialog/UnitsText.h"
#include "platform/engine/api/MessageList.h"
#include "platform/engine/api/VelAutomationServer.h"
#include "resources/ResourceLibrary.h"
#include "ui/MessageBoxService.h"
#include "ui/MousePointerService.h"
#include "ui/WarningBox.h"

namespace quarnet {
namespace {

constexpr std::int32_t kHelpContext = 7200000;
constexpr const char* kHelpFile = "Quarnet.hlp";
// The input holds no dataset: two lines the string table does not hold.
constexpr const char* kNoDatasetLine1 = "The input holds no coverage or grid.";
constexpr const char* kNoDatasetLine2 = "Please choose a coverage or a grid as the input dataset.";
// The character code of a carriage return, as OnKeyPress receives it.
constexpr int kEnter = 13;

// Controls that the grid options switch on and off, the units labels aside.
constexpr std::array<ControlId, 12> kGridOptionControls = {
    ControlId::fraGridOptions, ControlId::fraResampling, ControlId::lblCellsize, ControlId::txtCellSize,
    ControlId::lblXReg,        ControlId::lblYReg,       ControlId::txtXReg,     ControlId::txtYReg,
    ControlId::lblResampling,  ControlId::optResamplingMethod0, ControlId::optResamplingMethod1,
    ControlId::optResamplingMethod2};
// Kept apart from the list above because switching these off also blanks their text, and switching
// them on does not bring it back.
constexpr std::array<ControlId, 3> kUnitsLabels = {ControlId::lblUnits0, ControlId::lblUnits1, ControlId::lblUnits2};

// Load copies this list and Unload empties the copy, so EnableAllFields switches no control
// through it outside that span. The two frames, fraGridOptions and fraResampling, are not in it;
// EnableGridOptions handles them.
const std::vector<ControlId> kSingleModeControls = {
    ControlId::lblInDataset, ControlId::txtInDataset, ControlId::cmdGetInDataset, ControlId::lblOutDataset,
    ControlId::txtOutDataset, ControlId::cmdGetOutDataset, ControlId::lblPrjFile, ControlId::txtPrjFile,
    ControlId::cmdGetPrjFile, ControlId::lblResampling, ControlId::txtCellSize, ControlId::lblCellsize,
    ControlId::optResamplingMethod0, ControlId::optResamplingMethod1, ControlId::optResamplingMethod2,
    ControlId::lblXReg, ControlId::txtXReg, ControlId::lblYReg, ControlId::txtYReg, ControlId::lblUnits0,
    ControlId::lblUnits1, ControlId::lblUnits2};

// One caption per line in the order of kRequestFields, with a line end after the last one too:
// captions A and B give "A\r\nB\r\n".
std::string ColumnCaptions() {
    std::string captions;
    for (const RequestField& field : kRequestFields) captions += ResText(field.captionId) + "\r\n";
    return captions;
}

}  // namespace

// Touches neither window nor grid; that waits for Load. The services struct is moved in, but its
// reference members still point at the caller's objects, which must outlive the dialog.
QuarnetDialog::QuarnetDialog(QuarnetDialogView& view, DialogServices services)
    : view_(view), services_(std::move(services)) {}

QuarnetDialog::~QuarnetDialog() = default;

void QuarnetDialog::ReportFault(const std::exception* fault) {
    services_.reporter.ReportError(*this, ErrorReporter::kReportAndClose, ErrorReporter::kRunning, fault);
}

std::string QuarnetDialog::Caption() const { return view_.Caption(); }

// Made on first use. Unload destroys the list, so the reference must not be kept beyond it.
vel::MessageList& QuarnetDialog::Messages() {
    if (!messages_) messages_ = std::make_unique<vel::MessageList>();
    return *messages_;
}

// Reads the grid's current row, not the fields. Code that depends on it must select the row, and
// write its Type cell, beforehand.
std::string QuarnetDialog::CurrentType() const { return grid_.GetCellValue(RequestColumn::Type, grid_.CurrentRow()); }

void QuarnetDialog::Load() {
    // The order matters: margins are taken from the layout as it stands, so the layout numbers and
    // the locale font have to be in place before MeasureMargins. Later resizes keep the distances
    // measured here.
    layout_.Load(ResText, services_.numbers);
    view_.ApplyLayout(layout_);
    view_.ApplyLocaleFont();
    layout_.MeasureMargins();
    view_.Localize();
    // The grid options wait for a grid input.
    EnableGridOptions(false);
    grid_.SetColCaptions(ColumnCaptions());
    grid_.SetUnsetText(UnsetOptionText());
    keywords_ = KeywordTables::LoadFromResources();
    view_.SetVisible(ControlId::ctlBatch1, false);
    // Registered before the grid is shown and initialised, so that what those two steps report can
    // already reach the dialog.
    grid_.SetListener(this);
    view_.ShowBatchGrid(grid_);
    grid_.InitGrid();
    mirroring_ = true;
    batchMode_ = false;
    projectionState_.DatumCount = 0;
    services_.pointer.SetArrow();
    singleModeControls_ = kSingleModeControls;
    view_.SetTopmost(services_.settings.AlwaysOnTop());
    services_.settings.SetToolRunning(true);
    services_.settings.RestoreWindowPosition(view_.Placement());
    ShowInputPathTips();
    ShowOutputPathTip();
    // The captions put the fields' first texts in, which is no edit of the user's.
    marks_ = ChangeMarks{};
    // Set last, so that resize, focus and activate events raised by the steps above are ignored,
    // for instance a resize while the margins are still 0.
    loaded_ = true;
}

// Cancel and the window's close request both end here. A second call, or one before Load, returns
// at once.
void QuarnetDialog::Unload() {
    if (!loaded_) return;
    // Cleared before anything is torn down, so that an event arriving during the steps below, such
    // as another close request from CloseWindow, finds the dialog already unloaded.
    loaded_ = false;
    services_.settings.SaveWindowPosition(view_.Placement());
    services_.settings.SetToolRunning(false);
    // Gives up only this dialog's share of the engine; a host that passed its own object to
    // VelInit keeps it alive through its own pointer.
    engine_.reset();
    messages_.reset();
    browser_.reset();
    batchMode_ = false;
    singleModeControls_.clear();
    keywords_.reset();
    view_.CloseWindow();
}

void QuarnetDialog::VelInit(std::shared_ptr<vel::VelAutomationServer> engine) { engine_ = std::move(engine); }

// Without the host's object the dialog makes its own when a describe or a run
// first needs it: checks that need no engine load none.
vel::VelAutomationServer* QuarnetDialog::EngineObject() {
    // The result can be null, when there is no factory or it returns nothing, so callers have to
    // test it. An engine given through VelInit is used as it is.
    if (!engine_ && services_.createEngine) engine_ = services_.createEngine();
    return engine_.get();
}

void QuarnetDialog::PrePopulate(const zandrel::ToolInput& inputData) {
    ostrel::NameList names;
    CollectInputNames(inputData, names);
    if (names.empty()) {
        ShowWarning(services_.boxes, std::string(kNoDatasetLine1) + "\r\n" + kNoDatasetLine2, kValidationWarningTitleId);
        return;
    }
    SetInputDatasets(names);
}

void QuarnetDialog::Show(std::int32_t modality) { view_.ShowWindow(modality); }

// For a grid, the Type cell is written before the options are enabled, because EnableGridOptions
// reads it to decide on the default method. For a coverage the order does not matter, as switching
// off returns before Type is read.
void QuarnetDialog::ApplyInputKind(const std::string& path, bool isGrid) {
    if (isGrid) {
        SetUnitsLabels(GetUnitsText(path));
        grid_.SetActiveRowValue(kGridType, RequestColumn::Type);
        EnableGridOptions(true);
    } else {
        EnableGridOptions(false);
        grid_.SetActiveRowValue(kCoverType, RequestColumn::Type);
    }
    std::string folder = GetParentFolder(path);
    services_.settings.SaveInputPath(folder);
    ShowInputPathTips();
}

void QuarnetDialog::SetInputDatasets(const ostrel::NameList& names) {
    if (names.empty()) return;
    // The first name fills the current row through the field. The Input cell is not written here;
    // OnTextChanged mirrors it when the view reports the new text.
    const std::string path = GetDatasetPath(names.front().get());
    view_.SetText(ControlId::txtInDataset, path);
    // Unlike a checked input, the grid options are switched before the Type
    // cell is written, so a dataset handed over fills no grid defaults.
    const bool isGrid = IsGrid(path);
    if (isGrid) SetUnitsLabels(GetUnitsText(path));
    EnableGridOptions(isGrid);
    grid_.SetActiveRowValue(isGrid ? kGridType : kCoverType, RequestColumn::Type);
    std::string folder = GetParentFolder(path);
    services_.settings.SaveInputPath(folder);
    ShowInputPathTips();
    if (names.size() > 1) {
        // The further datasets become rows of their own, each with its own kind; the fields are
        // not involved until a row is selected below.
        for (std::size_t i = 1; i < names.size(); ++i) {
            const std::string further = GetDatasetPath(names[i].get());
            grid_.AddRowValues(NewRowValues(further, IsGrid(further)));
        }
        // The row before the grid's last one is selected and shown. With a last row of 3 that is
        // row 2, and since 3 is above 2 the dialog also goes to batch mode, unless it is there
        // already.
        const int lastFilled = grid_.GetLastRow() - 1;
        grid_.SelectRow(lastFilled);
        EnableAllFields(true);
        LoadRowIntoFields(grid_.GetSelectedRowText(lastFilled));
        if (grid_.GetLastRow() > 2 && !batchMode_) SwitchToBatchMode();
    }
    if (view_.IsVisible(ControlId::txtInDataset)) view_.SetFocus(ControlId::txtInDataset);
    // A path handed over by code is no pending edit, so a mark left on the input is dropped.
    marks_.input = false;
}

// Shows one row's texts in the fields. The row should be selected in the grid already, since
// EnableGridOptions works on the current row and not on the values passed in.
void QuarnetDialog::LoadRowIntoFields(const BatchGridModel::Texts& values) {
    try {
        // Column numbers start at 1 and the texts at 0, so column 3 reads values[2]. A row too
        // short for the column gives an empty text.
        auto value = [&](RequestColumn column) {
            const auto position = static_cast<std::size_t>(Number(column));
            return position <= values.size() ? values[position - 1] : std::string();
        };
        for (RequestColumn column : {RequestColumn::Input, RequestColumn::Output, RequestColumn::PrjFile}) {
            view_.SetText(*TextBoxOf(column), value(column));
        }
        // An empty or unknown method leaves the first option selected.
        int option = 0;
        for (int i = 0; i < 3; ++i) {
            if (value(RequestColumn::Method) == kResamplingMethods[static_cast<std::size_t>(i)]) option = i;
        }
        view_.SelectOption(option);
        const bool grid = value(RequestColumn::Type) == kGridType;
        const std::string unset = UnsetOptionText();
        for (RequestColumn column : kOptionValueColumns) {
            if (values.size() < static_cast<std::size_t>(Number(column))) break;
            const std::string cell = value(column);
            // A real value is shown as it is, say "30". An empty or unset cell shows the unset
            // text in a grid row and nothing in a coverage row.
            view_.SetText(*TextBoxOf(column), cell != unset && !cell.empty() ? cell : (grid ? unset : std::string()));
        }
        if (grid) {
            EnableGridOptions(true);
            SetUnitsLabels(GetUnitsText(view_.Text(ControlId::txtInDataset)));
        } else {
            EnableGridOptions(false);
        }
        // Done last because filling the cell size and register boxes can set their marks through
        // OnTextChanged, though the user edited nothing.
        marks_.ClearFieldMarks();
    } catch (const std::exception& e) {
        ReportFault(&e);
    }
}

void QuarnetDialog::EnableAllFields(bool on) {
    for (ControlId control : singleModeControls_) view_.SetEnabled(control, on);
    // The list above includes the grid option fields, so for a coverage row they are switched off
    // again.
    if (CurrentType() == kCoverType) EnableGridOptions(false);
}

void QuarnetDialog::EnableGridOptions(bool on) {
    for (ControlId control : kGridOptionControls) view_.SetEnabled(control, on);
    for (ControlId label : kUnitsLabels) {
        if (!on) view_.SetText(label, "");
        view_.SetEnabled(label, on);
    }
    // Switching off leaves the row's cells as they are; only the enabled state and the units
    // labels change.
    if (!on) return;
    // A method already chosen is kept; only an empty cell in a grid row gets the first method.
    if (CurrentType() == kGridType && grid_.GetCellValue(RequestColumn::Method, grid_.CurrentRow()).empty()) {
        grid_.SetActiveRowValue(kResamplingMethods[0], RequestColumn::Method);
    }
    const std::string unset = UnsetOptionText();
    for (RequestColumn column : kOptionValueColumns) {
        const std::string text = view_.Text(*TextBoxOf(column));
        // An empty box puts the unset text in its cell whatever the Type, while a box already
        // showing that text does so only for a grid row. A box holding "30" leaves its cell alone.
        if ((CurrentType() == kGridType && text == unset) || text.empty()) grid_.SetActiveRowValue(unset, column);
    }
}

// Gives an empty text when no units can be had: on a nested call, for a blank path or without an
// engine. The path is tested first, so a blank one never loads the engine.
std::string QuarnetDialog::GetUnitsText(const std::string& path) {
    // The engine may let window events through while it describes the dataset.
    if (unitsBusy_) return {};
    const FlagScope scope(unitsBusy_);
    if (TrimBlanks(path).empty()) return {};
    vel::VelAutomationServer* engine = nullptr;
    try {
        engine = EngineObject();
    } catch (const std::exception&) {
        // No units without an engine; the run says why it cannot start one.
    }
    if (engine == nullptr) return {};
    return UnitsLabelOf(DatasetUnitsText(path, *engine), services_.numbers);
}

void QuarnetDialog::SetUnitsLabels(const std::string& text) {
    for (ControlId label : kUnitsLabels) view_.SetText(label, text);
}

void QuarnetDialog::ShowInputPathTips() {
    // Read back from the settings, so the tips show the folder that is stored there now.
    const std::string folder = services_.settings.GetInputPath();
    view_.SetToolTip(ControlId::cmdGetInDataset, folder);
    view_.SetToolTip(ControlId::cmdGetPrjFile, folder);
}

void QuarnetDialog::ShowOutputPathTip() {
    view_.SetToolTip(ControlId::cmdGetOutDataset, services_.settings.GetOutputPath());
}

// Modifiers must match exactly: V with Ctrl alone counts, but Ctrl and Shift together give 3 and
// do not. Delete and the arrows count with any modifier.
bool QuarnetDialog::IsEditingKey(int keyCode, int shift) {
    constexpr int kShift = 1, kCtrl = 2;
    if (shift == kCtrl && keyCode == 86) return true;    // Ctrl+V
    if (keyCode == 46) return true;                       // Delete
    if (shift == kShift && keyCode == 45) return true;    // Shift+Insert
    return keyCode >= 37 && keyCode <= 40;                // arrows
}

void QuarnetDialog::Mirror(ControlId control, RequestColumn column) {
    if (mirroring_) grid_.SetActiveRowValue(view_.Text(control), column);
}

void QuarnetDialog::CheckThenSelectAll(ControlId control) {
    ValidatePendingChanges();
    // Asked again because the dialog may have been unloaded since OnFocusReceived tested it.
    if (loaded_) view_.SelectAllText(control);
}

// The three path boxes set no mark here, as code fills them too; their marks come from the key and
// mouse handlers. The number boxes are marked on every change, so code that fills them clears the
// marks afterwards.
void QuarnetDialog::OnTextChanged(ControlId control) {
    Guarded([&] {
        switch (control) {
            case ControlId::txtInDataset: Mirror(control, RequestColumn::Input); break;
            case ControlId::txtOutDataset: Mirror(control, RequestColumn::Output); break;
            case ControlId::txtPrjFile: Mirror(control, RequestColumn::PrjFile); break;
            case ControlId::txtCellSize: marks_.cellSize = true, Mirror(control, RequestColumn::CellSize); break;
            case ControlId::txtXReg: marks_.xReg = true, Mirror(control, RequestColumn::XRegister); break;
            case ControlId::txtYReg: marks_.yReg = true, Mirror(control, RequestColumn::YRegister); break;
            default: break;
        }
    });
}

void QuarnetDialog::OnFocusReceived(ControlId control) {
    if (!loaded_) return;
    if (IsTextBox(control)) return CheckThenSelectAll(control);
    switch (control) {
        case ControlId::optResamplingMethod0:
        case ControlId::optResamplingMethod1:
        case ControlId::optResamplingMethod2:
        case ControlId::cmdGetInDataset:
        case ControlId::cmdBatch: ValidatePendingChanges(); break;
        default: break;
    }
}

// The mark is assigned, not added to: a key that is no editing key clears it, and OnKeyPress sets
// it again if a character follows. Enter thus clears the input's mark here and sets it there, just
// before the check.
void QuarnetDialog::OnKeyDown(ControlId control, int keyCode, int shift) {
    const bool editing = IsEditingKey(keyCode, shift);
    switch (control) {
        case ControlId::txtInDataset: marks_.input = editing; break;
        case ControlId::txtOutDataset: marks_.output = editing; break;
        case ControlId::txtPrjFile: marks_.prjFile = editing; break;
        case ControlId::txtXReg:
        case ControlId::txtYReg: marks_.xyEditingKey = editing; break;
        default: break;
    }
}

bool QuarnetDialog::OnKeyPress(ControlId control, int character) {
    bool swallowed = false;
    Guarded([&] {
        switch (control) {
            case ControlId::txtInDataset:
                // While a cell size waits for its check, typing here is no edit of the input.
                if (marks_.cellSize) return;
                marks_.input = true;
                // The units belonged to the path before this edit.
                SetUnitsLabels("");
                break;
            case ControlId::txtOutDataset: marks_.output = true; break;
            case ControlId::txtPrjFile: marks_.prjFile = true; break;
            case ControlId::txtXReg: marks_.xReg = true; break;
            case ControlId::txtYReg: marks_.yReg = true; break;
            // Leaves only the lambda; swallowed stays false and the key goes on to the control.
            default: return;
        }
        if (character == kEnter) {
            swallowed = true;
            ValidatePendingChanges();
        }
    });
    return swallowed;
}

// A paste from a text box's context menu brings no key event, so the right click itself marks the
// field as possibly edited.
void QuarnetDialog::OnRightButtonDown(ControlId control) {
    switch (control) {
        case ControlId::txtInDataset: marks_.input = true; break;
        case ControlId::txtOutDataset: marks_.output = true; break;
        case ControlId::txtPrjFile: marks_.prjFile = true; break;
        default: break;
    }
}

void QuarnetDialog::OnOptionClick(int) {
    Guarded([&] {
        if (!mirroring_) return;
        const int selected = view_.SelectedOption();
        // Anything outside 0 to 2, such as -1 for no selection, counts as the first method.
        const auto method = static_cast<std::size_t>(selected >= 0 && selected < 3 ? selected : 0);
        grid_.SetActiveRowValue(kResamplingMethods[method], RequestColumn::Method);
    });
}

void QuarnetDialog::OnClick(ControlId control) {
    switch (control) {
        case ControlId::cmdOK: PressOK(); break;
        case ControlId::cmdGetInDataset: BrowseForInput(); break;
        case ControlId::cmdGetOutDataset: BrowseForOutput(); break;
        case ControlId::cmdGetPrjFile: ChooseProjectionFile(); break;
        case ControlId::cmdCancel: Guarded([&] { Unload(); }); break;
        case ControlId::cmdHelp: ShowHelp(kHelpContext); break;
        case ControlId::cmdBatch: Guarded([&] { SwitchMode(); }); break;
        case ControlId::picArrow:
            Guarded([&] {
                // Moving the focus first lets the button's focus event run the pending checks
                // before the mode changes. That may end the dialog, hence the test of loaded_.
                view_.SetFocus(ControlId::cmdBatch);
                if (loaded_) SwitchMode();
            });
            break;
        default: break;
    }
}

// The control's own topic; the overview for a control without one.
void QuarnetDialog::OnHelpKey(ControlId control) {
    const std::int32_t topic = HelpContextOf(control);
    ShowHelp(topic != 0 ? topic : kHelpContext);
}

void QuarnetDialog::ShowHelp(std::int32_t contextId) {
    Guarded([&] {
        if (services_.showHelp) services_.showHelp(kHelpFile, contextId);
    });
}

void QuarnetDialog::OnActivate() {
    if (!loaded_) return;
    // The field can be hidden or disabled, and the focus then stays where it is.
    if (view_.IsVisible(ControlId::txtInDataset) && view_.IsEnabled(ControlId::txtInDataset)) {
        view_.SetFocus(ControlId::txtInDataset);
    }
    // The grid options stay as the input's kind set them: coming back from
    // another window must not take a grid's options away.
}

void QuarnetDialog::OnResize(float width, float height) {
    if (!loaded_) return;
    // The view is asked for the batch grid's visibility at each resize, because a hidden grid
    // keeps its height.
    layout_.ResizeWindow(width, height, view_.IsVisible(ControlId::ctlBatch1));
    view_.ApplyLayout(layout_);
}

void QuarnetDialog::OnCloseRequested() { Guarded([&] { Unload(); }); }

}  // namespace quarnet
